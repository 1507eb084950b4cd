#include "nfe/emission/GravacaoNF.h"

#include "nfe/emission/PlanosReceberNF.h"
#include "nfe/emission/RateioDescontosNF.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "nfe/entry/UtilitariosItens.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/NumeracaoPedido.h"
#include "sales/orders/gravacao/PassosGravacao.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QRegularExpression>
#include <optional>

namespace pellurix::nfe {

namespace {
QString t(const char* s)
{
    return QString::fromUtf8(s);
}

// A number read by another workstation's NF never makes the loop endless: past this many, the attempt fails.
constexpr int kLimiteNumeros = 1000;

DialogoEnvioNF& dialogoEnvio()
{
    static DialogoEnvioNF dialogo;
    return dialogo;
}

QVariant dinheiro(const Decimal& valor)
{
    return QVariant::fromValue(valor);
}

QVariant r2(const Decimal& valor)
{
    return QVariant::fromValue(Arredonda_Casas(2, valor));
}

QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant inteiroOuNulo(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

QString serieNF()
{
    return Config_NF(QStringLiteral("Nota_Fiscal-SerieNF")).trimmed();
}

bool servicos(const ItemNF& item)
{
    const QString cfop = item.CFOP_ITENS.trimmed();
    return cfop == QLatin1String("5,933") || cfop == QLatin1String("6,933");
}

// What the attempt leaves for the user, told after the commit (no box while the unit of work is open).
struct AvisosGravacaoNF {
    QStringList numerosOcupados;
    QString pedidoQueBaixouEstoque;
};

// The key of the stored document the form was loaded from; 0 when none.
qint64 chaveGuardada(qint64 chave)
{
    if (chave <= 0)
        return 0;
    return MostraCampo_Num(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), QString::number(chave),
        QStringLiteral("CHAVE_TABELA"))
        .toLongLong();
}

void excluirLinhas(qint64 chave, TDescTransacao& transacao)
{
    // Children before their parents: the variant texts refer to the items, every row to the header.
    for (const char* tabela : { "VEN_PLANO", "VEN_NF", "VEN_SERV", "VEN_GRADE", "VEN_ITENS", "VEN_ORCA", "VEN_BASIC" })
        ExcluiRegistro(QString::fromLatin1(tabela), Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { chave }),
            transacao);
}

// Another workstation may have stored this number while the user typed: the next free one of the series.
void numeroLivre(ContextoGravacaoNF& c, AvisosGravacaoNF& avisos)
{
    c.log.gravar(t("MSG-240220220812008.018.01 ########## INICIO LAÇO DE VERIFICAÇÃO DO NÚMERO"));
    const QVariant serie = inteiroOuNulo(serieNF());
    for (int contador = 1;; ++contador) {
        c.log.gravar(t("MSG-240220220812008.018.03 #### LAÇO DE VERIFICAÇÃO DO NÚMERO - CONTADOR: ")
            + QString::number(contador));
        const qint64 numero = c.numero().toLongLong();
        const bool ocupado = Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_NF = ? AND FILIAL = ? "
                                                               "AND SERIE_NF IS NOT DISTINCT FROM ? AND TIPO_DOC NOT IN "
                                                               "('NFC', 'NFS')"),
            { numero, c.filial, serie })
                                 .toInt()
            > 0;
        if (!ocupado)
            break;
        if (contador >= kLimiteNumeros)
            throw Erro(t("Não foi encontrado um número livre para a NF depois de ") + QString::number(kLimiteNumeros)
                + t(" tentativas."));
        c.log.gravar(t("MSG-240220220812008.018.04 #### NUMERO NFE INCREMENTADO"));
        avisos.numerosOcupados << QString::number(numero);
        c.nota.cab.numeroNF = QString::number(numero + 1);
    }
    c.log.gravar(t("MSG-240220220812008.018.05 ########## FIM LAÇO DE VERIFICAÇÃO DO NÚMERO"));
}

void marcarOrigem(ContextoGravacaoNF& c, TDescTransacao& transacao)
{
    const NotaEntrada& nota = c.nota;
    const Condicao origem(QStringLiteral("where CHAVE_TABELA = ?"), { nota.iChaveTabelaOrigemNF });
    c.log.gravar(t("MSG-240220220812008.015 #### ALTERANDO CAMPO DF"));
    AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("DF"), QStringLiteral("S"), origem, transacao);
    if (nota.cab.modoEdicao == QLatin1String("ALTERANDO"))
        return;
    c.log.gravar(t("MSG-240220220812008.016 #### GRAVANDO CONFIG E VINCULO"));
    RodaSqlGenerico(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE UPPER(SECAO_CAMPO) = "
                                   "'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E' AND FILIAL = ?"),
        transacao, { QString::number(c.numero().toLongLong()), c.filial });
    AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("VINCULO_TIPO_DOC"), QStringLiteral("NF"), origem, transacao);
    AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("VINCULO_DOC"),
        QStringLiteral("NF%1-%2").arg(c.filial, 2, 10, QLatin1Char('0')).arg(c.numero().toLongLong()), origem, transacao);
}

void inserirVenBasic(ContextoGravacaoNF& c, TDescTransacao& transacao)
{
    const NotaEntrada& nota = c.nota;
    const qint64 chaveOrigem = nota.iChavePedidoRecuperadoNF > 0 ? nota.iChavePedidoRecuperadoNF
        : nota.iChaveTabelaOrigemNF > 0                        ? nota.iChaveTabelaOrigemNF
                                                               : 0;
    QVariant origemDoc;
    QVariant origemTipo;
    if (chaveOrigem > 0) {
        origemDoc = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
            QString::number(chaveOrigem), QStringLiteral("NR_PED_ORC_OS"));
        origemTipo = QStringLiteral("PED");
    }
    const Decimal descontoTotal = nota.totais.descVr
        + (nota.totais.descPerc * nota.totalProdutos).dividido(Decimal(100), 10, Arredondamento::MeioParaPar);
    c.log.gravar(t("MSG-240220220812008.021 #### INICIO INSERT VEN_BASIC"));
    InsereRegisto(QStringLiteral("VEN_BASIC"),
        QStringLiteral("CHAVE_TABELA,RECEBIDO,VENDA,CANCELADO,TIPO_DOC,DATA_EMISSAO,NR_NF,SERIE_NF,DESCONTO_PERCENT,"
                       "DESCONTO_VALOR,FRETE,CODIGO_CLIENTE,CODIGO_VENDEDOR,VR_TOTAL_LIQUIDO,STATUS,HORA,FILIAL,ANDA_OS,"
                       "LOCAL_OS,DF,NR_PED_ORC_OS,FILIAL_ESTOQUE,DESCONTO_TOTAL_VR,ORIGEM_DOC,ORIGEM_TIPO_DOC")
            .split(QLatin1Char(',')),
        { c.chave, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("NF"),
            data(nota.cab.dataEmissao), c.numero().toLongLong(), inteiroOuNulo(serieNF()), dinheiro(nota.totais.descPerc),
            dinheiro(nota.totais.descVr), dinheiro(nota.st.frete), inteiroOuNulo(nota.cab.codigoCliente),
            nota.iCodigoVendedorNF > 0 ? QVariant(nota.iCodigoVendedorNF) : QVariant(), dinheiro(nota.totais.totalLiq),
            QStringLiteral("F"), plataforma::agora().time(), c.filial, 1, QStringLiteral("I"), QStringLiteral("S"),
            QStringLiteral("NF%1-%2-%3").arg(c.filial, 2, 10, QLatin1Char('0')).arg(c.numero().remove(QLatin1Char(' '))).arg(c.chave),
            c.filial, dinheiro(descontoTotal), origemDoc, origemTipo },
        transacao);
    c.log.gravar(t("MSG-240220220812008.022 #### INSERIU VEN_BASIC"));
}

QString contaFrete(int indice)
{
    if (indice >= 0 && indice <= 4)
        return QString::number(indice);
    return indice == 5 ? QStringLiteral("9") : QString();
}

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

QString tipoDocReferenciado(const CabecalhoNF& cab)
{
    if (!cab.chaveReferenciada.trimmed().isEmpty())
        return QStringLiteral("NF-55");
    if (!cab.nrCOOReferenciado.trimmed().isEmpty() && !cab.nrECFReferenciado.trimmed().isEmpty())
        return QStringLiteral("ECF");
    return QStringLiteral("NADA");
}

void inserirVenNf(ContextoGravacaoNF& c, TDescTransacao& transacao)
{
    NotaEntrada& nota = c.nota;
    const CabecalhoNF& cab = nota.cab;
    const TotaisNF& tot = nota.totais;
    c.log.gravar(t("MSG-240220220812008.023 #### CalculaImpostosNF "));
    const Decimal icms = CalculaImpostosNF(nota);
    c.log.gravar(t("MSG-240220220812008.024 #### INICIO INSERT VEN_NF "));
    const QString natureza
        = cab.indiceNatureza >= 0 && cab.indiceNatureza < cab.naturezas.size() ? cab.naturezas.at(cab.indiceNatureza).left(3) : QString();
    static const QRegularExpression digito(QStringLiteral("\\d"));
    const QTime hora = cab.horaSaida.contains(digito) ? QTime::fromString(cab.horaSaida.trimmed(), QStringLiteral("hh:mm:ss"))
                                                      : QTime(0, 0);
    QString presenca;
    Codigo_Indicador_Presenca(cab.indicePresenca, presenca);
    QString motivo;
    nota.wizard.GetMotivo(motivo);
    const QStringList colunas = QStringLiteral(
        "CHAVE_TABELA,NAT_OPERACAO,OPERACAO,HORA_SAIDA_ENTRADA,FINALIDADE,NOME_CLI,ENDERECO_CLI,BAIRRO_CLI,CIDADE_CLI,"
        "ESTADO_CLI,CEP_CLI,FONE_FAX,PRACA_PGTO,CGC_CPF,INSC_EST_RG,INSC_EST_SUBST_TRIB,TRANSPORT_CODIGO,TRANSPORT_PLACA,"
        "ALIQUOTA_FRETE,CONTA_FRETE,SEGURO,ALIQUOTA_SEGURO,DESPESAS_ACESSORIAS,ALIQUOTA_DESPESAS_ACES,PESO_BRUTO,"
        "PESO_LIQUIDO,QTDE,ESPECIE,MARCA,NUMERO,BASE_CALC_ICMS,VR_ICMS,BASE_CALC_ICMS_SUB,VR_ICMS_SUB,VR_IPI,"
        "ALIQUOTA_IRRF,OBS1,OBS2,OBS3,OBS4,OBS5,OBS6,OBS7,ALIQUOTA_ISS,PEDIDO_RECUPERADO,NUMERO_ENDERECO,COMPLEMENTO,"
        "CODIGO_CIDADE,NFE,NFE_ENVIADA,NF_PROD_SERV,CRT,DATA_SAIDA,CODIGO_PAIS,AMBIENTE_NFE,ALIQ_DOMES_SIMPLES,EMAIL,"
        "CHAVE_NF_REFERENCIADA,VR_PIS_W13,VR_COFINS_W14,STATUS_NF,TIPO_DOC_REFERENCIADO,NR_ECF_REFERENC_NECF_BA22,"
        "COO_CUPFISC_REFERENC_NCOO_BA23,INDICADOR_IE,ALIQ_ICMS_ABERTA,IND_PRESENCA,NR_CHEQUE_MORADIA,"
        "FINALIDADE_MERC_INDFINAL,MVA,TRANSPORT_IMP_PLACA,VALOR_RET_INSS,VALOR_RET_ISS,VALOR_RET_TEC,INF_CPL,"
        "PEDIDO_COMPRA,WIZ_CFOP,WIZ_CSOSN_CST")
                                    .split(QLatin1Char(','));
    QVariantList obs;
    for (int i = 0; i < 7; ++i)
        obs << tot.obs.value(i).left(76);
    const QVariantList valores = QVariantList {
        c.chave,
        inteiroOuNulo(natureza),
        cab.operacaoIndice == 0 ? QStringLiteral("E") : cab.operacaoIndice == 1 ? QStringLiteral("S") : QStringLiteral("R"),
        hora,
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
              dinheiro(Decimal::parse(Config_NF(QStringLiteral("Nota_Fiscal_Eletronica_Aliquota_do_Mes_EPP_Simples"))
                                          .trimmed()
                                          .replace(QLatin1Char(','), QLatin1Char('.')))
                           .value_or(Decimal())),
              cab.email1.trimmed(),
              cab.chaveReferenciada,
              dinheiro(tot.vrTotPIS),
              dinheiro(tot.vrTotCOFINS),
              QString(),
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
    c.log.gravar(t("MSG-240220220812008.025 #### INSERIU VEN_NF "));
}

// The part of the item's name after the product's registered name: the variant (colour, size).
QString textoGrade(const ItemNF& item, const QString& nome)
{
    const int n = int(nome.size());
    return item.NOME.mid(n + 1, qMax(0, 60 - n));
}

void inserirItens(ContextoGravacaoNF& c, AvisosGravacaoNF& avisos, TDescTransacao& transacao)
{
    NotaEntrada& nota = c.nota;
    const bool baixar = Config_NF(QStringLiteral("Nota_Fiscal-Baixar_Estoque")).trimmed() == QLatin1String("S");
    const QString coluna = colunaEstoqueDaFilial(c.filial);
    c.log.gravar(t("MSG-240220220812008.017 #### CAMPO ESTOQUE FILIAL: ") + coluna);
    const QVariant grupoPreco = inteiroOuNulo(MostraCampo_Min(QStringLiteral("GR_PRECO"), QStringLiteral("CODIGO")));
    const int quantidade = int(nota.itens.size());
    const Decimal baseRateada = quantidade > 0
        ? nota.totais.baseCalcICMS.dividido(Decimal(quantidade), 10, Arredondamento::MeioParaPar)
        : Decimal();
    QString pedido = QStringLiteral("0");
    if (baixar)
        Pedido_Recuperado_NF(QString::number(c.chave), pedido);
    // An entry NF brings the goods in; every other takes them out (the reversal of a reopened NF undoes this).
    const QString sinal = nota.cab.operacaoIndice == 0 ? QStringLiteral("+") : QStringLiteral("-");
    QStringList produtos;
    for (const ItemNF& item : nota.itens)
        produtos << item.CODIGO;
    MovimentoEstoqueNF estoque(coluna, produtos, transacao);
    const QHash<QString, QString> nomes = [&] {
        const TransacaoEmUso emUso(transacao);
        return Valores_Por_Codigos(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), QStringLiteral("NOME"), produtos);
    }();
    std::optional<InsercaoLogada> grades;
    InsercaoLogada itens(QStringLiteral("VEN_ITENS"),
        QStringLiteral("CHAVE_TABELA,ORDEM,CODIGO_PRODUTO,QTDE,SITUACAO_TRIB,ALIQUOTA_ICMS,ALIQUOTA_IPI,CLASSIFIC_FISCAL,"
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
        item.ORDEM = i + 1;
        const QString posicao = QString::number(i + 1) + t(" PROD: ") + item.CODIGO;
        c.log.gravar(t("MSG-240220220812008.027 #### INICIO GRAVACAO ITEM ") + posicao);
        QString cfop = item.CFOP_ITENS;
        const int ponto = int(cfop.indexOf(QLatin1Char('.')));
        if (ponto >= 0)
            cfop[ponto] = QLatin1Char(',');
        itens.inserir({ c.chave, item.ORDEM, item.CODIGO, dinheiro(item.QTDE), item.SITUACAO_TRIB,
            dinheiro(item.ALIQUOTA_ICMS), dinheiro(item.ALIQUOTA_IPI), item.CLASSIFIC_FISCAL,
            QVariant::fromValue(Arredonda_Casas(10, item.VALOR_UNITARIO)), r2(item.VALOR_TOTAL),
            r2(item.VALOR_TOTAL_COM_DESCONTO), 0, dinheiro(item.REDUCAO_BASE_CALC_ICMS), item.CODIGO_BARRA, item.NCM,
            item.CSOSN, r2(item.BASE_CALC_ICMS > Decimal() ? item.BASE_CALC_ICMS : baseRateada), r2(item.VR_ICMS),
            r2(item.VR_IPI), cfop, 0, QStringLiteral("9"), QStringLiteral("S"), QStringLiteral("3"), QStringLiteral("4"),
            item.CST_IPI.trimmed().toUpper() == QLatin1String("XX") ? QString() : item.CST_IPI, item.CST_PIS_COFINS,
            dinheiro(item.ALIQ_PIS), dinheiro(item.ALIQ_COFINS), grupoPreco, r2(item.DESCONTO_I17), r2(item.VR_PIS_Q09),
            r2(item.VR_COFINS_S11), dinheiro(item.ALIQUOTA_FCP), r2(item.VR_FCP), dinheiro(item.ALIQUOTA_FCP_ST),
            r2(item.VR_BC_PIS_Q07), r2(item.VR_BC_COFINS_S08),
            item.INFO_COMPLE.trimmed().isEmpty() ? QVariant() : QVariant(item.INFO_COMPLE.trimmed()), item.BENEFICIO_FISC,
            item.CSOSN_CST_ORIGEM.left(1) });
        c.log.gravar(t("MSG-240220220812008.028 #### INSERIU ITEM ") + posicao);
        if (baixar) {
            c.log.gravar(t("MSG-240220220812008.029 #### VAI BAIXAR ESTOQUE NA NFE"));
            // The order taken over into this NF already moved the stock.
            if (pedido.trimmed() != QLatin1String("0"))
                avisos.pedidoQueBaixouEstoque = pedido;
            else
                estoque.mover(item.CODIGO, item.QTDE, sinal);
        }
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

// One attempt in one unit of work holding the lock; raises on any failure (the unit then rolls back).
void tentar(ContextoGravacaoNF& c, TravaGravacaoPedido& trava, AvisosGravacaoNF& avisos, const OpcoesGravacaoNF& opcoes)
{
    NotaEntrada& nota = c.nota;
    for (;;) {
        if (!trava.tomada() && !trava.aguardarVez())
            throw AbortoSilencioso();
        fecharAvisoAguarde();
        UnidadeDeTrabalho unidade(QStringLiteral("GravarNF"));
        if (trava.tomada() ? !trava.manterNa(unidade) : !trava.tomarNa(unidade))
            continue; // another workstation was quicker: this unit rolls back, wait again
        const TransacaoEmUso emUso(unidade);
        c.log.gravar(t("MSG-240220220812008.011 #### TRANSAÇÃO CONFIGURADA, ID: ") + QString::number(unidade.transacao().IdTransacao));
        avisos = {};
        const qint64 origem = chaveGuardada(nota.iChaveTabelaOrigemNF);
        c.origemExiste = origem != 0 && !nota.bClonandoNF;
        const bool alterando = nota.cab.modoEdicao == QLatin1String("ALTERANDO");
        if (alterando) {
            if (origem == 0)
                throw Erro(t("A NF que estava sendo alterada não existe mais no banco de dados."));
            c.chave = origem;
        } else {
            c.chave = GeraProximaChaveTab_NovoPed();
            if (c.chave <= 0)
                throw Erro(t("Erro criando Chave Tabela de NF MSG-28042015145624"));
        }
        c.log.gravar(t("MSG-240220220812008.013 #### DEFINIU CHAVE NFE: ") + QString::number(c.chave));
        if (alterando) {
            c.log.gravar(t("MSG-240220220812008.014 #### INICIO EXCLUSÃO REGISTROS"));
            excluirLinhas(c.chave, unidade);
            c.log.gravar(t("MSG-240220220812008.014 #### FIM EXCLUSÃO REGISTROS"));
        }
        numeroLivre(c, avisos);
        marcarOrigem(c, unidade);
        inserirVenBasic(c, unidade);
        inserirVenNf(c, unidade);
        inserirItens(c, avisos, unidade);
        GravaPlanosReceberNF(c, unidade);
        trava.liberarNa(unidade);
        if (opcoes.antesDoCommit)
            opcoes.antesDoCommit();
        c.log.gravar(t("MSG-240220220812008.046 #### VAI COMMITAR TRANSAÇÃO ID: ") + QString::number(unidade.transacao().IdTransacao));
        unidade.commit(QStringLiteral("GravarNF"));
        trava.liberada();
        c.log.gravar(t("MSG-240220220812008.046 #### COMMITOU TRANSAÇÃO"));
        return;
    }
}

void avisarDepoisDaGravacao(const AvisosGravacaoNF& avisos)
{
    for (const QString& numero : avisos.numerosOcupados)
        ShowMessage(t("Não se preocupe, clique OK, \restamos apenas incrementando o Nr da sua NF em +1 \rpois "
                          "enquanto você digitava, algum outro \rusuário da rede já havia gravado uma NF \rcom o Nr ")
            + numero
            + t(" .\r\rSe este processo repetir por mais que dez \rvezes então já não é normal e você terá \rque "
                "derrubar o sistema com a combinação de \rteclas Control + Alt + Delete. \r\rE se seu sistemas for "
                "remoto então peça seu \rsuporte do servidor para derrubar(logoff) seu \rusuário."));
    if (!avisos.pedidoQueBaixouEstoque.isEmpty())
        ExibeMsg(t("Sr. Usuário, Atenção!||O estoque desta NF-e já foi baixado no pedido recuperado ")
                + avisos.pedidoQueBaixouEstoque + QStringLiteral(".|"),
            t("ESTOQUE NF-E"), MsgInformacao);
}

// The forced number sequence follows the numbers saved; a failure here is only logged.
void atualizarSequenciaForcada(ContextoGravacaoNF& c)
{
    c.log.gravar(t("MSG-280520241639123 #### verifica e atualiza config seq. numérica especial: NF_NR_FORCA_SEQUENCIA"));
    const QString numero = c.numero();
    try {
        const QString forcada = Config_NF(QStringLiteral("NF_NR_FORCA_SEQUENCIA")).trimmed();
        if (forcada.isEmpty())
            return;
        qint64 f = forcada.toLongLong();
        const qint64 maior = Consulta_Valor_SQL(QStringLiteral("SELECT COALESCE(MAX(NR_NF), 0) FROM VEN_BASIC WHERE "
                                                               "FILIAL = ? AND TIPO_DOC = 'NF' AND SERIE_NF IS NOT "
                                                               "DISTINCT FROM ?"),
            { c.filial, inteiroOuNulo(serieNF()) })
                                 .toLongLong();
        const QString filial = QString::number(sessao().iCodigoFilial);
        if (maior <= f + 1) {
            ConfigGrava_Filial(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QString(), QStringLiteral("N"), filial);
            f = numero.toLongLong();
        }
        if (numero.toLongLong() > f) {
            ConfigGrava_Filial(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), numero, QStringLiteral("N"), filial);
            c.log.gravar(t("MSG-280520241645133 #### atualizou NF_NR_FORCA_SEQUENCIA com NR_NF gravado ") + numero);
        }
    } catch (const std::exception& erro) {
        c.log.gravar(t("MSG-280520241646233 #### erro ao atualizar NF_NR_FORCA_SEQUENCIA com NR_NF gravado ") + numero
            + QStringLiteral(": ") + textoDoErro(erro));
    }
}

// The client register's consumer/resale mark, when the form says otherwise, changed on the user's word.
void perguntarIndicadorFinal(ContextoGravacaoNF& c)
{
    const CabecalhoNF& cab = c.nota.cab;
    const QString codigo = cab.codigoCliente.trimmed();
    if (codigo.isEmpty())
        return;
    const QString gravado = MostraCampo_Txt(
        QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), codigo, QStringLiteral("OPERACAO_INDFINAL"))
                                .trimmed();
    const bool revenda = cab.indiceMotivo == 0;
    if (!((gravado == QLatin1String("REVENDA") && cab.indiceMotivo != 0)
            || (gravado == QLatin1String("CONSUMIDOR") && cab.indiceMotivo != 1)))
        return;
    c.log.gravar(t("MSG-240220220812008.046A1 #### VAI PERGUNTAR SE DESEJA GRAVAR INDFINAL NO CADASTRO DO CLIENTE"));
    const QString motivo = revenda ? QStringLiteral("REVENDER/OUTROS") : QStringLiteral("CONSUMIDOR FINAL");
    if (ExibeMsg(t("IMPORTANTE! Você alterou os seguintes dados do cliente||Cliente: ") + codigo + QStringLiteral(" - ")
                + cab.nomeCliente + t("|Tipo: ") + gravado + t(" para ") + motivo
                + t("||Deseja que o sistema aplique também essas alterações para o cadastro deste |cliente ?||IMPORTANTE! "
                    "ANTES DE CONFIRMAR, VERIFIQUE SE ESTE NOME DO CLIENTE ESTÁ CORRETO."),
            t("Cliente: ") + cab.nomeCliente.left(20), MsgPergunta)
        != RespSim)
        return;
    c.log.gravar(t("MSG-240220220812008.046A2 #### RESPONDEU SIM PARA GRAVAR INDFINAL NO CADASTRO DO CLIENTE"));
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("OPERACAO_INDFINAL"));
        AlteraRegistro(QStringLiteral("CLIENTES"), QStringLiteral("OPERACAO_INDFINAL"),
            revenda ? QStringLiteral("REVENDA") : QStringLiteral("CONSUMIDOR"),
            Condicao(QStringLiteral("WHERE CODIGO_CLIENTE = ?"), { codigo.toInt() }), unidade);
        unidade.commit();
        c.log.gravar(t("MSG-240220220812008.046A2 #### GRAVOU INDFINAL NO CADASTRO DO CLIENTE"));
    } catch (const std::exception&) {
        c.log.gravar(t("MSG-240220220812008.046A4 #### ERRO AO GRAVAR INDFINAL NO CADASTRO DO CLIENTE"));
    }
}

bool avisoServicosDF(const NotaEntrada& nota, bool servicosNaNF)
{
    if (!servicosNaNF || UF_Empresa(nota).trimmed() != QLatin1String("DF"))
        return true;
    return ExibeMsg(t("IMPORTANTE !!!|Este modelo de NF foi proíbido no DF para PRESTAÇÃO DE SERVIÇOS.|Utilize o modelo "
                      "NFS-e específico para esta operação.||Deseja realmente continuar assim mesmo ?||Caso você "
                      "continue mesmo assim, a NF não terá validade e ainda pode haver multa para sua empresa.|Este item "
                      "tem o CFOP 5,933/6,933 e é considerado como PRESTAÇÃO DE SERVIÇOS pela SEFAZ/DF.|Você não pode "
                      "mais utilizar NFe / NFCe para prestação de serviços no DF."),
               t("ATENÇÃO!"), MsgPergunta)
        == RespSim;
}
} // namespace

void definirDialogoEnvioNF(DialogoEnvioNF dialogo)
{
    dialogoEnvio() = std::move(dialogo);
}

EscolhaEnvioNF Escolhe_Envio_NF(const QString& mensagem, bool espelho)
{
    return dialogoEnvio() ? dialogoEnvio()(mensagem, espelho) : EscolhaEnvioNF::Nenhum;
}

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

bool GravarNF(NotaEntrada& nota, bool ofereceEnvio, LogGravacaoNFe& log,
    const std::function<void(qint64 chave)>& imprimirEspelho, const OpcoesGravacaoNF& opcoes)
{
    nota.bEmitirNFe = false;
    if (nota.cab.transportadora.trimmed().isEmpty())
        nota.cab.transportadora = QStringLiteral("1");
    if (!RateiaDescontosNF(nota, log))
        return false;
    // A setting of the form, kept whether or not the NF is saved.
    const QString imprimePlaca = nota.totais.imprimePlaca ? QStringLiteral("S") : QStringLiteral("N");
    if (Config_NF(QStringLiteral("NFE_NAO_IMPRIMIR_TRANSP")).trimmed() != imprimePlaca)
        ConfigGrava(QStringLiteral("NFE_NAO_IMPRIMIR_TRANSP"), imprimePlaca, QStringLiteral("N"));
    ContextoGravacaoNF c { nota, log };
    c.filial = nota.cab.filialEmitente;
    TravaGravacaoPedido trava(TextoDetentorTrava(sessao().iCodigoUsuario), opcoes.tempos,
        opcoes.aviso ? opcoes.aviso : TravaGravacaoPedido::Aviso([](const QString& detentor) {
            mostrarAvisoAguarde(detentor + QStringLiteral(" (Tem que ter FB neste PC) - MSG-22042017102610"));
        }),
        opcoes.continuar ? opcoes.continuar : TravaGravacaoPedido::Continuar(continuarAguardandoTrava));
    AvisosGravacaoNF avisos;
    log.gravar(t("MSG-240220220812008.010.01 ########## INICIO PRIMEIRO LAÇO DE GRAVAÇÃO"));
    int incremento = 1;
    for (int contador = 1;; ++contador) {
        log.gravar(t("MSG-240220220812008.010 #### PRIMEIRO LAÇO DE GRAVAÇÃO - CONTADOR: ") + QString::number(contador));
        const QString numeroMostrado = nota.cab.numeroNF;
        try {
            tentar(c, trava, avisos, opcoes);
            break;
        } catch (const AbortoSilencioso&) {
            fecharAvisoAguarde();
            Muda_Pagina(nota, PaginaItens);
            return false;
        } catch (const std::exception& erro) {
            fecharAvisoAguarde();
            const QString texto = textoDoErro(erro);
            Largar_Conexao_Perdida(erro);
            log.gravar(t("MSG-240220220812008.047 #### EXCEPTION PRIMEIRO LAÇO DE GRAVAÇÃO, ERRO: ") + texto);
            log.gravar(t("MSG-240220220812008.048 #### DEU ROLLBACK TRANSAÇÃO "));
            // The question waits for the user with nothing open: the unit rolled back, the lock freed.
            try {
                if (trava.tomada())
                    trava.liberar();
            } catch (const std::exception& falha) {
                // The next save takes a lock left behind over after its wait.
                log.gravar(t("MSG-240220220812008.048 #### ERRO LIBERANDO A TRAVA: ") + textoDoErro(falha));
            }
            nota.cab.numeroNF = numeroMostrado;
            if (ExibeMsg(t("Tentar novamente gravar a NF nr ") + nota.cab.numeroNF
                        + t("? Pois ocorreu erro tentando gravar. Obs: Chave Tabela=") + QString::number(c.chave)
                        + t(". MSG-201411241844 . ") + texto + t("|. Caso confirme SIM, será incrementado CHAVE_TABELA em mais ")
                        + QString::number(incremento + 1) + QStringLiteral(" . "),
                    t("ERRO GRAVANDO NF "), MsgPergunta)
                != RespSim) {
                log.gravar(t("MSG-240220220812008.049 #### DECIDIU INTERROMPER GRAVAÇÃO"));
                Muda_Pagina(nota, PaginaItens);
                return false;
            }
            log.gravar(t("MSG-240220220812008.049 #### DECIDIU TENTAR GRAVAR NOVAMENTE, INCREMENTOU CHAVE "
                         "iContIncrementoChave=")
                + QString::number(incremento));
            ++incremento;
        }
    }
    nota.chaveVendaNFe = c.chave;
    avisarDepoisDaGravacao(avisos);
    atualizarSequenciaForcada(c);
    perguntarIndicadorFinal(c);
    log.gravar(t("MSG-240220220812008.010.02 ########## FIM PRIMEIRO LAÇO DE GRAVAÇÃO"));

    if (ofereceEnvio) {
        const bool servicosNaNF = std::any_of(nota.itens.cbegin(), nota.itens.cend(), servicos);
        log.gravar(t("MSG-240220220812008.050 #### INICIO EMISSÃO IMPRESSÃO"));
        switch (Escolhe_Envio_NF(t("NF-e de Número ") + c.numero() + t(" foi gravado com sucesso!"), true)) {
        case EscolhaEnvioNF::Espelho:
            log.gravar(t("MSG-240220220812008.051 #### VAI GERAR ESPELHO"));
            if (!avisoServicosDF(nota, servicosNaNF))
                return true; // the nature of operation stays selected
            if (imprimirEspelho)
                imprimirEspelho(c.chave);
            log.gravar(t("MSG-240220220812008.052 #### GEROU ESPELHO"));
            break;
        case EscolhaEnvioNF::Enviar:
            log.gravar(t("MSG-240220220812008.053 #### VAI EMITIR NFE"));
            nota.bEmitirNFe = avisoServicosDF(nota, servicosNaNF);
            break;
        case EscolhaEnvioNF::Nenhum:
            log.gravar(t("MSG-240220220812008.054 #### DECIDIU NÃO ENVIAR NEM IMPRIMIR"));
            break;
        }
    }
    nota.cab.indiceNatureza = -1;
    return true;
}

} // namespace pellurix::nfe
