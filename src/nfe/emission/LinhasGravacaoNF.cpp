/*
 * Writes the database rows of one NF: the header in VEN_BASIC, the fiscal data in VEN_NF, the
 * items in VEN_ITENS with their variant texts in VEN_GRADE, and the marks on the orders it came
 * from. The writing steps share a ContextoGravacaoNF, which carries the note, its key, number,
 * series, branch and log, and they work inside the caller's transaction without committing it.
 * Numero_Livre_NF may change the note's number, so it has to run before the steps that store that
 * number or build a link from it. The header row goes in before the rows that refer to it, and
 * Exclui_Linhas_NF removes them in the opposite direction.
 */
#include "nfe/emission/LinhasGravacaoNF.h"

#include "nfe/emission/OrigemGravacaoNF.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "nfe/entry/UtilitariosItens.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Utf8.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QRegularExpression>
#include <optional>

namespace pellurix::nfe {

namespace {
// A number read by another workstation's NF never makes the loop endless: past this many, the attempt fails.
constexpr int kLimiteNumeros = 1000;

// Binds the value with all the decimals it holds. Rates, weights and quantities go through here,
// since r2 would cut them to two places.
QVariant dinheiro(const Decimal& valor)
{
    return QVariant::fromValue(valor);
}

// Rounds to two places before binding, so the stored amount does not depend on how the database
// treats extra decimals.
QVariant r2(const Decimal& valor)
{
    return QVariant::fromValue(Arredonda_Casas(2, valor));
}

// An invalid date becomes a null value instead of an invalid QDate being bound.
QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Tells "no number" apart from zero: " 7 " gives 7 and "0" gives 0, while an empty text or "7a"
// gives null.
QVariant inteiroOuNulo(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The list's positions run without a gap but the NF-e freight codes jump from 4 to 9, so position
// 5 becomes "9". Any other position, such as -1 for no choice, gives an empty text.
QString contaFrete(int indice)
{
    if (indice >= 0 && indice <= 4)
        return QString::number(indice);
    return indice == 5 ? QStringLiteral("9") : QString();
}

// Translates the list position into the NF-e's recipient indicator, whose codes are 1, 2 and 9. An
// unknown position gives an empty text instead of falling back to one of them.
QString indicadorIE(int indice)
{
    switch (indice) {
    case IndicadorContribuinte:
        return QStringLiteral("1");
    case IndicadorIsento:
        return QStringLiteral("2");
    case IndicadorNaoContribuinte:
        return QStringLiteral("9");
    default:
        return {};
    }
}

// The order of the tests is the precedence: a referenced access key wins even when coupon data is
// filled in too. A coupon counts only with both its COO and its ECF number; one of them alone
// gives "NADA".
QString tipoDocReferenciado(const CabecalhoNF& cab)
{
    if (!cab.chaveReferenciada.trimmed().isEmpty())
        return QStringLiteral("NF-55");
    if (!cab.nrCOOReferenciado.trimmed().isEmpty() && !cab.nrECFReferenciado.trimmed().isEmpty())
        return QStringLiteral("ECF");
    return QStringLiteral("NADA");
}

// "Alíquota do Mês (Simples)": the credit rate a Simples Nacional issuer passes on this month.
Decimal aliquotaDoMesSimples()
{
    // Accepts the decimal comma of the setting: "1,25" is read as 1.25. An empty or unreadable
    // setting gives a zero rate, so saving goes on without a credit.
    return Decimal::parse(Config_NF(QStringLiteral("Nota_Fiscal_Eletronica_Aliquota_do_Mes_EPP_Simples"))
                              .trimmed()
                              .replace(QLatin1Char(','), QLatin1Char('.')))
        .value_or(Decimal());
}

// The part of the item's name after the product's registered name: the variant (colour, size).
QString textoGrade(const ItemNF& item, const QString& nome)
{
    // Cuts by length, skipping the registered name and one separator. With the registered name
    // "CAMISA" (6 characters), "CAMISA AZUL M" is read from position 7 and gives "AZUL M". At most
    // 60 - n characters are taken, so a registered name of 60 or more leaves nothing and no
    // VEN_GRADE row is written.
    const int n = int(nome.size());
    return item.NOME.mid(n + 1, qMax(0, 60 - n));
}
} // namespace

// A series setting that is not a whole number gives null, not 0, so that "no series" stays
// distinct from series 0. Numero_Livre_NF compares the series in a way that copes with null.
QVariant Serie_NF()
{
    bool ok = false;
    const int serie = Config_NF(QStringLiteral("Nota_Fiscal-SerieNF")).trimmed().toInt(&ok);
    return ok ? QVariant(serie) : QVariant();
}

// The key of the stored document the form was loaded from; 0 when none.
qint64 Chave_Guardada_NF(qint64 chave)
{
    // Keys of zero or below belong to no stored document, so the query is spared. Otherwise the
    // key is looked up and read back from its own row: a row that no longer exists gives an empty
    // text, which converts to 0.
    if (chave <= 0)
        return 0;
    return MostraCampo_Num(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), QString::number(chave),
        QStringLiteral("CHAVE_TABELA"))
        .toLongLong();
}

// Deletes by key alone, without looking at TIPO_DOC, so the caller must pass the NF's own key: the
// key of an order would remove that order.
void Exclui_Linhas_NF(qint64 chave, TDescTransacao& transacao)
{
    // Children before their parents: the variant texts refer to the items, every row to the header.
    for (const char* tabela : { "VEN_PLANO", "VEN_NF", "VEN_SERV", "VEN_GRADE", "VEN_ITENS", "VEN_ORCA", "VEN_BASIC" })
        ExcluiRegistro(
            QString::fromLatin1(tabela), Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { chave }), transacao);
}

// Another workstation may have stored this number while the user typed: the next free one of the series.
void Numero_Livre_NF(ContextoGravacaoNF& c, AvisosGravacaoNF& avisos)
{
    c.log.gravar(t("MSG-240220220812008.018.01 ########## INICIO LAÇO DE VERIFICAÇÃO DO NÚMERO"));
    const QVariant& serie = c.serie;
    // Tries the note's current number and moves up by one while it is taken. If 120 and 121 are
    // stored, both go to the warnings and the note ends with 122, so the caller can tell the user
    // which numbers were skipped.
    for (int contador = 1;; ++contador) {
        c.log.gravar(t("MSG-240220220812008.018.03 #### LAÇO DE VERIFICAÇÃO DO NÚMERO - CONTADOR: ")
            + QString::number(contador));
        // Read again in each pass, because the previous one may have changed the note's number. In
        // the query below, IS NOT DISTINCT FROM lets a null series match rows stored without one;
        // with a plain "=" it would match nothing and a taken number would look free. NFC and NFS
        // documents are left out, so they may hold the same number without blocking it.
        const qint64 numero = c.numero().toLongLong();
        const bool ocupado
            = Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_NF = ? AND FILIAL = ? "
                                                "AND SERIE_NF IS NOT DISTINCT FROM ? AND TIPO_DOC NOT IN "
                                                "('NFC', 'NFS')"),
                  { numero, c.filial, serie })
                  .toInt()
            > 0;
        if (!ocupado)
            break;
        // Tested before moving on, so up to 1000 numbers are tried and the thousandth taken one
        // raises the error. The note in memory then still carries the last number tried.
        if (contador >= kLimiteNumeros)
            throw Erro(t("Não foi encontrado um número livre para a NF depois de ") + QString::number(kLimiteNumeros)
                + t(" tentativas."));
        c.log.gravar(t("MSG-240220220812008.018.04 #### NUMERO NFE INCREMENTADO"));
        avisos.numerosOcupados << QString::number(numero);
        c.nota.cab.numeroNF = QString::number(numero + 1);
    }
    c.log.gravar(t("MSG-240220220812008.018.05 ########## FIM LAÇO DE VERIFICAÇÃO DO NÚMERO"));
}

// Works in two halves. The DF mark and the save count are written on the origin orders at each
// save; the last number used and the links to the NF are written only when the NF is not being
// altered.
void Marca_Origem_NF(ContextoGravacaoNF& c, TDescTransacao& transacao)
{
    const NotaEntrada& nota = c.nota;
    // A new NF has no document of its own to mark; orders taken over together are each marked.
    const QList<qint64> origens = Documentos_Origem_NF(nota);
    const auto da = [](qint64 chave) { return Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { chave }); };
    c.log.gravar(t("MSG-240220220812008.015 #### ALTERANDO CAMPO DF"));
    // The orders' save count moves with them: a screen that loaded one before its note is refused when it saves.
    for (const qint64 origem : origens)
        RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET DF = 'S', VERSAO = VERSAO + 1 WHERE CHAVE_TABELA = ?"),
            transacao, { origem });
    // Without this return, saving an older NF again would set the branch's last number back to
    // that NF's lower one and rewrite the links of its orders.
    if (nota.cab.modoEdicao == QLatin1String("ALTERANDO"))
        return;
    c.log.gravar(t("MSG-240220220812008.016 #### GRAVANDO CONFIG E VINCULO"));
    // Changes the branch's existing setting row; it does not create one where the branch has none.
    RodaSqlGenerico(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE UPPER(SECAO_CAMPO) = "
                                   "'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E' AND FILIAL = ?"),
        transacao, { QString::number(c.numero().toLongLong()), c.filial });
    // The branch is padded to two digits: branch 1 and number 1234 give "NF01-1234".
    const QString vinculo
        = QStringLiteral("NF%1-%2").arg(c.filial, 2, 10, QLatin1Char('0')).arg(c.numero().toLongLong());
    for (const qint64 origem : origens) {
        // Orders listed here keep the link fields they already have. They were still marked with
        // DF and had their save count raised above, since that loop covers all the origins.
        if (c.origensComVinculo.contains(origem))
            continue;
        AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("VINCULO_TIPO_DOC"), QStringLiteral("NF"),
            da(origem), transacao);
        AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("VINCULO_DOC"), vinculo, da(origem), transacao);
    }
}

void Insere_VenBasic_NF(ContextoGravacaoNF& c, TDescTransacao& transacao)
{
    const NotaEntrada& nota = c.nota;
    // An order recovered into the note takes precedence over the document it was opened from; 0
    // means that the note has no origin. Insere_VenNF_NF follows the same precedence for
    // PEDIDO_RECUPERADO, so both rows point to the same document.
    const qint64 chaveOrigem = nota.iChavePedidoRecuperadoNF > 0 ? nota.iChavePedidoRecuperadoNF
        : nota.iChaveTabelaOrigemNF > 0                          ? nota.iChaveTabelaOrigemNF
                                                                 : 0;
    // Both stay null for a note without an origin.
    QVariant origemDoc;
    QVariant origemTipo;
    if (chaveOrigem > 0) {
        origemDoc = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
            QString::number(chaveOrigem), QStringLiteral("NR_PED_ORC_OS"));
        // The origin's own kind: an order, a service order or a fiscal coupon.
        const QString tipo = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
            QString::number(chaveOrigem), QStringLiteral("TIPO_DOC"))
                                 .trimmed();
        // An origin without a stored kind is recorded as an order.
        origemTipo = tipo.isEmpty() ? QStringLiteral("PED") : tipo;
    }
    // Joins the two forms of discount into one amount: a value of 5 plus 10 percent on products of
    // 200 gives 5 + 2000 / 100 = 25. The percentage is taken on the products' total, not on the
    // net total, and the division is kept to ten places.
    const Decimal descontoTotal = nota.totais.descVr
        + (nota.totais.descPerc * nota.totalProdutos).dividido(Decimal(100), 10, Arredondamento::MeioParaPar);
    c.log.gravar(t("MSG-240220220812008.021 #### INICIO INSERT VEN_BASIC"));
    // Values are matched to columns by position, so a column added to the text needs its value at
    // the same place in the list. NR_PED_ORC_OS ends with the document key: branch 1, number 1234
    // and key 98765 give "NF01-1234-98765", which stays distinct when another series uses the same
    // number. A seller code of zero or below is stored as null.
    InsereRegisto(QStringLiteral("VEN_BASIC"),
        QStringLiteral(
            "CHAVE_TABELA,RECEBIDO,VENDA,CANCELADO,TIPO_DOC,DATA_EMISSAO,NR_NF,SERIE_NF,DESCONTO_PERCENT,"
            "DESCONTO_VALOR,FRETE,CODIGO_CLIENTE,CODIGO_VENDEDOR,VR_TOTAL_LIQUIDO,STATUS,HORA,FILIAL,ANDA_OS,"
            "LOCAL_OS,DF,NR_PED_ORC_OS,FILIAL_ESTOQUE,DESCONTO_TOTAL_VR,ORIGEM_DOC,ORIGEM_TIPO_DOC")
            .split(QLatin1Char(',')),
        { c.chave, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("NF"),
            data(nota.cab.dataEmissao), c.numero().toLongLong(), c.serie, dinheiro(nota.totais.descPerc),
            dinheiro(nota.totais.descVr), dinheiro(nota.st.frete), inteiroOuNulo(nota.cab.codigoCliente),
            nota.iCodigoVendedorNF > 0 ? QVariant(nota.iCodigoVendedorNF) : QVariant(), dinheiro(nota.totais.totalLiq),
            QStringLiteral("F"), plataforma::agora().time(), c.filial, 1, QStringLiteral("I"), QStringLiteral("S"),
            QStringLiteral("NF%1-%2-%3")
                .arg(c.filial, 2, 10, QLatin1Char('0'))
                .arg(c.numero().remove(QLatin1Char(' ')))
                .arg(c.chave),
            c.filial, dinheiro(descontoTotal), origemDoc, origemTipo },
        transacao);
    c.log.gravar(t("MSG-240220220812008.022 #### INSERIU VEN_BASIC"));
}

void Insere_VenNF_NF(ContextoGravacaoNF& c, TDescTransacao& transacao)
{
    NotaEntrada& nota = c.nota;
    const CabecalhoNF& cab = nota.cab;
    const TotaisNF& tot = nota.totais;
    c.log.gravar(t("MSG-240220220812008.023 #### CalculaImpostosNF "));
    // Has to run before the value list is built: the totals are read through references to this
    // same note, so the list takes them as they stand after the calculation. VR_ICMS is stored
    // from the returned amount.
    const Decimal icms = CalculaImpostosNF(nota);
    c.log.gravar(t("MSG-240220220812008.024 #### INICIO INSERT VEN_NF "));
    // The first three characters of the chosen entry serve as the code. With no valid choice the
    // text is empty, and inteiroOuNulo then stores null instead of 0.
    const QString natureza = cab.indiceNatureza >= 0 && cab.indiceNatureza < cab.naturezas.size()
        ? cab.naturezas.at(cab.indiceNatureza).left(3)
        : QString();
    // Looks for a digit rather than for an empty text, because separators alone, such as "  :  :
    // ", are not empty yet hold no time. A typed time must still have the full form: "14:30:00" is
    // read, while "14:30" gives an invalid time and is stored as null.
    static const QRegularExpression digito(QStringLiteral("\\d"));
    // No exit time typed is none stored: the note then leaves at its emission time, never at midnight before it.
    const QTime hora = cab.horaSaida.contains(digito)
        ? QTime::fromString(cab.horaSaida.trimmed(), QStringLiteral("hh:mm:ss"))
        : QTime();
    QString presenca;
    Codigo_Indicador_Presenca(cab.indicePresenca, presenca);
    QString motivo;
    // This text goes to FINALIDADE_MERC_INDFINAL; the FINALIDADE column is filled by
    // Finalidade_VenNF.
    nota.wizard.GetMotivo(motivo);
    const QStringList colunas = QStringLiteral(
        "CHAVE_TABELA,NAT_OPERACAO,OPERACAO,HORA_SAIDA_ENTRADA,FINALIDADE,NOME_CLI,ENDERECO_CLI,BAIRRO_CLI,CIDADE_CLI,"
        "ESTADO_CLI,CEP_CLI,FONE_FAX,PRACA_PGTO,CGC_CPF,INSC_EST_RG,INSC_EST_SUBST_TRIB,TRANSPORT_CODIGO,TRANSPORT_"
        "PLACA,"
        "ALIQUOTA_FRETE,CONTA_FRETE,SEGURO,ALIQUOTA_SEGURO,DESPESAS_ACESSORIAS,ALIQUOTA_DESPESAS_ACES,PESO_BRUTO,"
        "PESO_LIQUIDO,QTDE,ESPECIE,MARCA,NUMERO,BASE_CALC_ICMS,VR_ICMS,BASE_CALC_ICMS_SUB,VR_ICMS_SUB,VR_IPI,"
        "ALIQUOTA_IRRF,OBS1,OBS2,OBS3,OBS4,OBS5,OBS6,OBS7,ALIQUOTA_ISS,PEDIDO_RECUPERADO,NUMERO_ENDERECO,COMPLEMENTO,"
        "CODIGO_CIDADE,NFE,NFE_ENVIADA,NF_PROD_SERV,CRT,DATA_SAIDA,CODIGO_PAIS,AMBIENTE_NFE,ALIQ_DOMES_SIMPLES,EMAIL,"
        "CHAVE_NF_REFERENCIADA,VR_PIS_W13,VR_COFINS_W14,TIPO_DOC_REFERENCIADO,NR_ECF_REFERENC_NECF_BA22,"
        "COO_CUPFISC_REFERENC_NCOO_BA23,INDICADOR_IE,ALIQ_ICMS_ABERTA,IND_PRESENCA,NR_CHEQUE_MORADIA,"
        "FINALIDADE_MERC_INDFINAL,MVA,TRANSPORT_IMP_PLACA,VALOR_RET_INSS,VALOR_RET_ISS,VALOR_RET_TEC,INF_CPL,"
        "PEDIDO_COMPRA,WIZ_CFOP,WIZ_CSOSN_CST")
                                    .split(QLatin1Char(','));
    // Puts exactly seven entries in the list, one for each of OBS1 to OBS7, because value(i) gives
    // an empty text for a missing line. A shorter list would shift all the values after it into
    // the wrong columns. Each line is cut to 76 characters.
    QVariantList obs;
    for (int i = 0; i < 7; ++i)
        obs << tot.obs.value(i).left(76);
    // Built in three parts, joined in the order of the columns: up to ALIQUOTA_IRRF, the seven
    // observations, then from ALIQUOTA_ISS on. Some choices have a default to keep in mind: an
    // operation index other than 0 or 1 is stored as "R", and the environment is "P" only when the
    // setting is "0", so an empty setting gives "H". NFE_ENVIADA starts as "N".
    const QVariantList valores = QVariantList {
        c.chave,
        inteiroOuNulo(natureza),
        cab.operacaoIndice == 0 ? QStringLiteral("E") : cab.operacaoIndice == 1 ? QStringLiteral("S") : QStringLiteral("R"),
        hora.isValid() ? QVariant(hora) : QVariant(),
        Finalidade_VenNF(nota),
        cab.nomeCliente,
        cab.endereco,
        cab.bairro,
        cab.cidade,
        cab.ufDestinatario,
        cab.cep,
        cab.fone,
        QString(),
        cab.cnpjCpf,
        cab.inscEstRg,
        QString(),
        inteiroOuNulo(cab.transportadora),
        cab.placa,
        dinheiro(tot.aliquotaFrete),
        contaFrete(tot.indicePagadorFrete),
        dinheiro(nota.st.seguro),
        dinheiro(tot.aliquotaSeguro),
        dinheiro(nota.st.despesas),
        dinheiro(tot.aliquotaDespesas),
        dinheiro(tot.pesoBruto),
        dinheiro(tot.pesoLiquido),
        dinheiro(tot.qtdeVolumes),
        tot.especieVolumes,
        tot.marcaVolumes,
        QString(tot.numeroVolumes).remove(QLatin1Char(' ')),
        r2(tot.baseCalcICMS),
        r2(icms),
        dinheiro(nota.st.baseST),
        dinheiro(nota.st.valorST),
        dinheiro(nota.st.ipi),
        dinheiro(tot.aliquotaIRRF),
    } + obs
        + QVariantList {
              dinheiro(tot.aliquotaISS),
              nota.iChavePedidoRecuperadoNF > 0 ? nota.iChavePedidoRecuperadoNF : nota.iChaveTabelaOrigemNF,
              cab.numero,
              cab.complemento,
              cab.codigoCidade,
              QStringLiteral("S"),
              QStringLiteral("N"),
              QStringLiteral("NF_PROD"),
              cab.crt.left(1),
              data(cab.dataSaida),
              cab.codigoPais.left(4),
              Config_NF(QStringLiteral("NOTA_FISCAL_ELETRONICA_AMBIENTE")).trimmed() == QLatin1String("0")
                  ? QStringLiteral("P")
                  : QStringLiteral("H"),
              dinheiro(aliquotaDoMesSimples()),
              cab.email1.trimmed(),
              cab.chaveReferenciada,
              dinheiro(tot.vrTotPIS),
              dinheiro(tot.vrTotCOFINS),
              tipoDocReferenciado(cab),
              cab.nrECFReferenciado,
              cab.nrCOOReferenciado,
              indicadorIE(cab.indiceIndicadorIE),
              nota.aliquotaICMSAberta ? QStringLiteral("S") : QStringLiteral("N"),
              inteiroOuNulo(presenca),
              cab.numeroCheques,
              motivo,
              dinheiro(nota.st.mva),
              tot.imprimePlaca ? QStringLiteral("S") : QStringLiteral("N"),
              dinheiro(tot.retINSS),
              dinheiro(tot.retISS),
              dinheiro(tot.retTec),
              tot.infoComplementar,
              cab.pedidoCompra,
              nota.botoes.edCFOP,
              nota.botoes.codigoAssistente,
          };
    InsereRegisto(QStringLiteral("VEN_NF"), colunas, valores, transacao);
    // A note saved is a note not yet sent: no status of the authority.
    Grava_Status_NF(transacao, c.chave, QString(QLatin1String("")));
    c.log.gravar(t("MSG-240220220812008.025 #### INSERIU VEN_NF "));
}

// Writes the items in the note's order and, for each, moves the stock when the branch is set to
// and adds a variant row when the name carries more than the registered one. What all the items
// share is read before the loop, so it is fetched once per note.
void Insere_Itens_NF(ContextoGravacaoNF& c, AvisosGravacaoNF& avisos, TDescTransacao& transacao)
{
    NotaEntrada& nota = c.nota;
    // Only the exact setting "S" moves stock; an empty one saves the items and leaves the stock
    // alone.
    const bool baixar = Config_NF(QStringLiteral("Nota_Fiscal-Baixar_Estoque")).trimmed() == QLatin1String("S");
    // Serves the log line below; the movement itself receives the branch and not this column name.
    const QString coluna = colunaEstoqueDaFilial(c.filial);
    c.log.gravar(t("MSG-240220220812008.017 #### CAMPO ESTOQUE FILIAL: ") + coluna);
    // The lowest price group code goes to all the items; it is null when no numeric code is found.
    const QVariant grupoPreco = inteiroOuNulo(MostraCampo_Min(QStringLiteral("GR_PRECO"), QStringLiteral("CODIGO")));
    const int quantidade = int(nota.itens.size());
    // An equal share of the note's ICMS base, for items that have no base of their own: 300 over 4
    // items gives 75 for each. The test avoids a division by zero on a note without items.
    const Decimal baseRateada = quantidade > 0
        ? nota.totais.baseCalcICMS.dividido(Decimal(quantidade), 10, Arredondamento::MeioParaPar)
        : Decimal();
    // "0" means that no order has moved the stock for this NF. The question is asked once, and its
    // answer holds for all the items.
    QString pedido = QStringLiteral("0");
    if (baixar)
        Pedido_Baixou_Estoque_NF(QString::number(c.chave), pedido);
    // An entry NF brings the goods in; every other takes them out to its receiver (the reversal of a reopened NF
    // undoes this).
    const SentidoEstoque sentido
        = nota.cab.operacaoIndice == 0 ? SentidoEstoque::Entrada : SentidoEstoque::SaidaAoCliente;
    // The codes are gathered first so that the stock rule and the product names are prepared for
    // the whole note, not item by item.
    QStringList produtos;
    for (const ItemNF& item : nota.itens)
        produtos << item.CODIGO;
    const RegraEstoque regra(transacao, produtos);
    RazaoEstoque razao(transacao);
    // The lambda limits how long emUso lives: the names are read inside the caller's transaction,
    // and the guard ends before the loop starts to write.
    const QHash<QString, QString> nomes = [&] {
        const TransacaoEmUso emUso(transacao);
        return Valores_Por_Codigos(
            QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), QStringLiteral("NOME"), produtos);
    }();
    // The credit rate a Simples Nacional issuer passes on with CSOSN 101 and 201: the rate of the month.
    const Decimal creditoSimples = aliquotaDoMesSimples();
    // Left empty until an item with a variant text turns up, so a note without variants never sets
    // up the VEN_GRADE insertion.
    std::optional<InsercaoLogada> grades;
    // Set up once and reused for all the items. The values given to inserir() below follow this
    // column order by position.
    InsercaoLogada itens(QStringLiteral("VEN_ITENS"),
        QStringLiteral(
            "CHAVE_TABELA,ORDEM,CODIGO_PRODUTO,QTDE,SITUACAO_TRIB,ALIQUOTA_ICMS,ALIQUOTA_IPI,CLASSIFIC_FISCAL,"
            "VALOR_UNITARIO,VALOR_TOTAL,VALOR_TOTAL_COM_DESCONTO,LUCRO,REDUCAO_BASE_CALC_ICMS,CODIGO_BARRA,NCM,"
            "CSOSN,BASE_CALC_ICMS,VR_ICMS,VR_IPI,CFOP_ITENS,ALIQ_CREDICMS_N29,MOT_DESONERACAO_N28,"
            "TOTALIZA_NA_NF,MODALIDADE_BC,MODALIDADE_BC_ST,CST_IPI_O09,CST_PIS_COFINS,ALIQ_PIS,ALIQ_COFINS,"
            "GR_PRECO_PROD,DESCONTO_I17,VR_PIS_Q09,VR_COFINS_S11,ALIQUOTA_FCP,VR_FCP,ALIQUOTA_FCP_ST,"
            "VR_BC_PIS_Q07,VR_BC_COFINS_S08,INFO_COMPLE,BENEFICIO_FISC,CSOSN_CST_ORIGEM")
            .split(QLatin1Char(',')),
        transacao);
    c.log.gravar(t("MSG-240220220812008.026 #### INICIO GRAVACAO VEN_ITENS"));
    for (int i = 0; i < quantidade; ++i) {
        ItemNF& item = nota.itens[i];
        // Renumbers the items from 1 by their position, replacing whatever order they held. It
        // must come before the writes below, because the VEN_ITENS row, the stock movement and the
        // VEN_GRADE row all identify the item by this number.
        item.ORDEM = i + 1;
        const QString posicao = QString::number(i + 1) + t(" PROD: ") + item.CODIGO;
        c.log.gravar(t("MSG-240220220812008.027 #### INICIO GRAVACAO ITEM ") + posicao);
        // Works on a copy, so the note in memory keeps its dot while the stored text takes a
        // comma: "5.102" is stored as "5,102".
        QString cfop = item.CFOP_ITENS;
        const int ponto = int(cfop.indexOf(QLatin1Char('.')));
        if (ponto >= 0)
            cfop[ponto] = QLatin1Char(',');
        // The unit price keeps ten decimals, since at two a small price times a large quantity
        // would drift from the total; amounts are rounded to two. An item's own ICMS base is used
        // when above zero, otherwise the equal share. The Simples credit rate goes to CSOSN 101
        // and 201, so 102 is stored with zero. An IPI code of "XX" is stored as an empty text.
        itens.inserir({ c.chave, item.ORDEM, item.CODIGO, dinheiro(item.QTDE), item.SITUACAO_TRIB,
            dinheiro(item.ALIQUOTA_ICMS), dinheiro(item.ALIQUOTA_IPI), item.CLASSIFIC_FISCAL,
            QVariant::fromValue(Arredonda_Casas(10, item.VALOR_UNITARIO)), r2(item.VALOR_TOTAL),
            r2(item.VALOR_TOTAL_COM_DESCONTO), 0, dinheiro(item.REDUCAO_BASE_CALC_ICMS), item.CODIGO_BARRA, item.NCM,
            item.CSOSN, r2(item.BASE_CALC_ICMS > Decimal() ? item.BASE_CALC_ICMS : baseRateada), r2(item.VR_ICMS),
            r2(item.VR_IPI), cfop,
            dinheiro(item.CSOSN.trimmed() == QLatin1String("101") || item.CSOSN.trimmed() == QLatin1String("201")
                    ? creditoSimples
                    : Decimal()),
            QStringLiteral("9"), QStringLiteral("S"), QStringLiteral("3"), QStringLiteral("4"),
            item.CST_IPI.trimmed().toUpper() == QLatin1String("XX") ? QString() : item.CST_IPI, item.CST_PIS_COFINS,
            dinheiro(item.ALIQ_PIS), dinheiro(item.ALIQ_COFINS), grupoPreco, r2(item.DESCONTO_I17), r2(item.VR_PIS_Q09),
            r2(item.VR_COFINS_S11), dinheiro(item.ALIQUOTA_FCP), r2(item.VR_FCP), dinheiro(item.ALIQUOTA_FCP_ST),
            r2(item.VR_BC_PIS_Q07), r2(item.VR_BC_COFINS_S08),
            item.INFO_COMPLE.trimmed().isEmpty() ? QVariant() : QVariant(item.INFO_COMPLE.trimmed()),
            item.BENEFICIO_FISC, item.CSOSN_CST_ORIGEM.left(1) });
        c.log.gravar(t("MSG-240220220812008.028 #### INSERIU ITEM ") + posicao);
        // The stock moves once per sale: when an order already took the goods, the item is saved
        // without a movement and the order goes to the warnings. Otherwise the movement carries
        // the NF's key and the item's order, which ties it to its row in VEN_ITENS.
        if (baixar) {
            c.log.gravar(t("MSG-240220220812008.029 #### VAI BAIXAR ESTOQUE NA NFE"));
            // The order taken over into this NF already moved the stock.
            if (pedido.trimmed() != QLatin1String("0"))
                avisos.pedidoQueBaixouEstoque = pedido;
            else
                regra.mover(razao, item.CODIGO, c.filial, item.QTDE, sentido,
                    { { TipoDocEstoque::Venda, c.chave }, item.ORDEM, MotivoEstoque::NotaFiscal });
        }
        // A name equal to the registered one leaves an empty text here, and no variant row is
        // written for that item.
        const QString grade = textoGrade(item, nomes.value(item.CODIGO));
        if (!grade.trimmed().isEmpty()) {
            c.log.gravar(t("MSG-240220220812008.030 #### INICIO INSERT VEN_GRADE"));
            if (!grades)
                grades.emplace(QStringLiteral("VEN_GRADE"),
                    QStringList { QStringLiteral("CHAVE_TABELA"), QStringLiteral("COD_PRODUTO"),
                        QStringLiteral("ORDEM_PRODUTO"), QStringLiteral("DESCRICAO") },
                    transacao);
            grades->inserir({ c.chave, item.CODIGO.toUpper(), item.ORDEM, grade });
            c.log.gravar(t("MSG-240220220812008.031 #### GRAVOU VEN_GRADE"));
        }
    }
    c.log.gravar(t("MSG-240220220812008.032 #### FIM - GRAVOU ITENS"));
}

// Maps the assistant's purpose to the one-character code stored in VEN_NF. The two numberings do
// not run in parallel: 5 gives "6", 7 gives "5" and 10 gives "9", while 9 takes the letter "A". A
// purpose added to the assistant needs its own case here, or it is stored as a sale, as happens
// with 11.
QString Finalidade_VenNF(const NotaEntrada& nota)
{
    switch (nota.wizard.Finalidade) {
    case 4:
        return QStringLiteral("4");
    case 5:
        return QStringLiteral("6");
    case 6:
        return QStringLiteral("8");
    case 7:
        return QStringLiteral("5");
    case 8:
        return QStringLiteral("7");
    case 9:
        return QStringLiteral("A");
    case 10:
        return QStringLiteral("9");
    case 12:
        return QStringLiteral("2");
    case 13:
        return QStringLiteral("3");
    default: // 1 and 2 (sale), and the purposes without a code of their own
        return QStringLiteral("1");
    }
}

} // namespace pellurix::nfe
