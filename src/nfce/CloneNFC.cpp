#include "nfce/CloneNFC.h"

#include "nfce/NumeracaoNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/NumeracaoPedido.h"
#include "sales/orders/gravacao/PassosGravacao.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/vendas/Inutilizacao.h"
#include "shared/vendas/NotasDaVenda.h"
#include "shared/vendas/VendaSemItens.h"

#include <QSqlQuery>
#include <functional>

namespace pellurix {

namespace {

const QString kCopiadosCabecalho = QStringLiteral(
    "NR_PED_ORC_OS_INFORMADO, NR_CUPOM_FISCAL, BUSCA_GENERICA, DESCONTO_PERCENT, VALOR_BONUS, DESCONTO_VALOR, FRETE, "
    "CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, VENDA, RECEBIDO, CANCELADO, MAO_OBRA, FORMA_PGTO, LOCAL_OS, ANDA_OS, "
    "CONTROLAR_BONUS, DF, VR_RECEBIDO, FILIAL_ESTOQUE, TROCO, DESPACHADO, ENTREGADOR, EM_EDICAO, ENDERECO_ENTREGA_OS, "
    "CODIGO_VENDEDOR, TECNICOS, TECNICOS_DIFERENTES, DESCONTO_TOTAL_VR, IMPRESSO, ACRESC_W15");

// The line tables: every column but the key copied as it stands.
const struct {
    const char* tabela;
    const char* colunas;
} kLinhas[] = {
    { "VEN_ITENS",
        "ORDEM, CODIGO_PRODUTO, QTDE, ALIQUOTA_ICMS, ALIQUOTA_IPI, CLASSIFIC_FISCAL, VALOR_UNITARIO, VALOR_TOTAL, "
        "LUCRO, "
        "VALOR_TOTAL_COM_DESCONTO, SITUACAO_TRIB, ORDEM_ITEM, TIPO_REDUCAO_ICMS, REDUCAO_BASE_CALC_ICMS, CFOP_ITENS, "
        "CUSTO_UNITARIO, CODIGO_BARRA, NCM, CSOSN, BASE_CALC_ICMS, VR_ICMS, VR_IPI, MODALIDADE_BC, MODALIDADE_BC_ST, "
        "TOTALIZA_NA_NF, ALIQ_CREDICMS_N29, MOT_DESONERACAO_N28, CST_IPI_O09, CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS, "
        "GR_PRECO_PROD, ACRESC_I17A" },
    { "VEN_PLANO",
        "ORDEM, CODIGO_PLANO, VENCIMENTO, VR_DESCONTO, VALOR, VALOR_BRUTO, VR_LIQ_PECAS, VR_LIQ_SERV, "
        "VR_PRODUTO_GENERICO, ADMINISTRADORA_TEF" },
    { "VEN_SERV",
        "ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, DESCRICAO, CODIGO_SERVICO, TIPO_ITEM, ORDEM_ITEM, TECNICO" },
};

// VEN_NF columns the clone leaves at zero and at an empty text.
const QString kZeros = QStringLiteral(
    "ALIQUOTA_FRETE, SEGURO, ALIQUOTA_SEGURO, DESPESAS_ACESSORIAS, ALIQUOTA_DESPESAS_ACES, PESO_BRUTO, PESO_LIQUIDO, "
    "QTDE, BASE_CALC_ICMS, VR_ICMS, BASE_CALC_ICMS_SUB, VR_ICMS_SUB, VR_IPI, ALIQUOTA_IRRF, RED_BASE_CALC_ICMS, "
    "VALOR_SERVICO1, VALOR_SERVICO2, VALOR_SERVICO3, VALOR_SERVICO4, VALOR_SERVICO5, VALOR_SERVICO6, ALIQUOTA_ISS, "
    "ALIQ_DOMES_SIMPLES, PEDIDO_RECUPERADO");
const QString kVazios = QStringLiteral(
    "PRACA_PGTO, INSC_EST_SUBST_TRIB, ESPECIE, MARCA, NUMERO, OBS3, OBS4, OBS5, OBS6, OBS7, DESCRICAO_SERVICO1, "
    "DESCRICAO_SERVICO2, DESCRICAO_SERVICO3, DESCRICAO_SERVICO4, DESCRICAO_SERVICO5, DESCRICAO_SERVICO6, RECEBEDOR_NF, "
    "CONTA_FRETE, TRANSPORT_PLACA, COD_XML, LACRE_VOLUME, QUANTIDADE_VOLUME, NF_PROD_SERV, EMAIL, NFC_SINC");

QString repete(const QString& colunas, const QString& valor)
{
    const int n = int(colunas.count(QLatin1Char(','))) + 1;
    QStringList v;
    for (int i = 0; i < n; ++i)
        v << valor;
    return v.join(QStringLiteral(", "));
}

struct Clone {
    int pedido = 0;
    int chave = 0;
    int preferido = 0;
    int numero = 0;
    QString filial; // the branch whose settings are read
    QVariant filialCabecalho; // null: the order's own
    QString vinculo;
    int serie = 0; // the branch's series, read before the lock: a setting, not what the lock guards
};

// The document's rows copied from the order, in this order: the header, its lines (every column but the key as it
// stands), and the note's row, whose recipient comes from the order's delivery data (without them its columns stay
// empty); then the order names its note, so that a note left on the way (a workstation stopped before the answer,
// a note its checks refused after its key was stored) is the one the order shows; last, it returns how many product
// and service lines it copied. One block run by the server: one round trip, not seven, while the order-saving lock is
// held.
// (": NAME": the variables keep their colon, which the query layer would otherwise take for a placeholder.)
QString textoCopiaDocumento()
{
    QString linhas;
    for (const auto& l : kLinhas)
        linhas += QStringLiteral("INSERT INTO %1 (CHAVE_TABELA, %2) SELECT : P_CHAVE, %2 FROM %1 WHERE CHAVE_TABELA = "
                                 ": P_PEDIDO; ")
                      .arg(QString::fromLatin1(l.tabela), QString::fromLatin1(l.colunas));
    return QStringLiteral("EXECUTE BLOCK (P_VINCULO VARCHAR(30) = ?, P_HOJE DATE = ?, P_CHAVE INTEGER = ?, P_NUMERO "
                          "INTEGER = ?, P_SERIE INTEGER = ?, P_IDENTIFICACAO VARCHAR(40) = ?, P_HORA VARCHAR(8) = ?, "
                          "P_FILIAL INTEGER = ?, P_PEDIDO INTEGER = ?, P_HORA_SAIDA TIME = ?, P_DATA_SAIDA DATE = ?, "
                          "P_CRT VARCHAR(1) = ?, P_AMBIENTE VARCHAR(1) = ?) RETURNS (LINHAS INTEGER) AS BEGIN "
                          "INSERT INTO VEN_BASIC (VINCULO_TIPO_DOC, VINCULO_DOC, STATUS, DATA_QUITACAO, CHAVE_TABELA, "
                          "NR_NF, SERIE_NF, NR_PED_ORC_OS, ORIGEM_DOC, ORIGEM_TIPO_DOC, DATA_EMISSAO, HORA, TIPO_DOC, "
                          "FILIAL, DATA_FECHAMENTO, ")
        + kCopiadosCabecalho
        + QStringLiteral(") SELECT 'NFC', : P_VINCULO, 'Q', : P_HOJE, : P_CHAVE, : P_NUMERO, : P_SERIE, : "
                         "P_IDENTIFICACAO, NR_PED_ORC_OS, 'PED', : P_HOJE, : P_HORA, 'NFC', COALESCE(: P_FILIAL, "
                         "FILIAL), COALESCE(DATA_FECHAMENTO, : P_HOJE), ")
        + kCopiadosCabecalho + QStringLiteral(" FROM VEN_BASIC WHERE CHAVE_TABELA = : P_PEDIDO; ") + linhas
        + QStringLiteral(
            "INSERT INTO VEN_NF (CHAVE_TABELA, NATUREZA_OP, HORA_SAIDA_ENTRADA, DATA_SAIDA, NOME_CLI, "
            "ESTADO_CLI, ENDERECO_CLI, NUMERO_ENDERECO, COMPLEMENTO, BAIRRO_CLI, CIDADE_CLI, CODIGO_CIDADE, "
            "CEP_CLI, FONE_FAX, CGC_CPF, INSC_EST_RG, OBS1, OBS2, TRANSPORT_CODIGO, OPERACAO, FINALIDADE, NFE, "
            "NFE_ENVIADA, CODIGO_PAIS, CRT, AMBIENTE_NFE, NAT_OPERACAO, NFE_XML, ")
        + kZeros + QStringLiteral(", ") + kVazios
        + QStringLiteral(") SELECT : P_CHAVE, 5.102, : P_HORA_SAIDA, : P_DATA_SAIDA, "
                         "COALESCE(O.CLIENTE, ''), COALESCE(O.ESTADO, ''), COALESCE(O.ENDERECO, ''), "
                         "COALESCE(O.NUMERO_ENDE, ''), COALESCE(O.COMPLE_ENDE, ''), COALESCE(O.BAIRRO, ''), "
                         "COALESCE(O.CIDADE, ''), COALESCE(O.CODIGO_CIDADE, ''), COALESCE(O.CEP, ''), "
                         "COALESCE(O.FONE1, ''), COALESCE(O.CGC_CPF, ''), COALESCE(O.INSC_EST_RG, ''), "
                         "COALESCE(SUBSTRING(O.OBSERV1 FROM 1 FOR 88), ''), "
                         "COALESCE(SUBSTRING(O.OBSERV2 FROM 1 FOR 88), ''), 1, 'S', '1', 'S', 'N', '1058', "
                         ": P_CRT, : P_AMBIENTE, (SELECT COALESCE(MIN(ID), 0) FROM NAT_OPERACAO), NULL, ")
        + repete(kZeros, QStringLiteral("0")) + QStringLiteral(", ") + repete(kVazios, QStringLiteral("''"))
        + QStringLiteral(
            " FROM RDB$DATABASE LEFT JOIN VEN_ORCA O ON O.CHAVE_TABELA = : P_PEDIDO; UPDATE VEN_BASIC SET "
            "VINCULO_TIPO_DOC = 'NFC', VINCULO_DOC = : P_VINCULO, VERSAO = VERSAO + 1 WHERE CHAVE_TABELA = : "
            "P_PEDIDO; "
            "LINHAS = (SELECT COUNT(*) FROM VEN_ITENS WHERE CHAVE_TABELA = : P_CHAVE) + (SELECT COUNT(*) "
            "FROM VEN_SERV WHERE CHAVE_TABELA = : P_CHAVE); SUSPEND; END");
}

// The product and service lines copied.
int copiarDocumento(const Clone& c, TDescTransacao& t)
{
    static const QString texto = textoCopiaDocumento();
    const QDate hoje = plataforma::hoje();
    const QString identificacao = c.vinculo + QLatin1Char('-') + QString::number(c.chave);
    const QString hora = plataforma::agora().time().toString(QStringLiteral("hh:mm:ss"));
    const QString crt = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_CRT"), c.filial);
    const QString ambiente = Le_Config_Filial(
        QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE"), c.filial);
    const QTime horaSaida = plataforma::agora().time();
    const QDate dataSaida = plataforma::hoje();
    const TransacaoEmUso emUso(t);
    QSqlQuery copia = Executa_Select(texto,
        { c.vinculo, hoje, c.chave, c.numero, c.serie, identificacao, hora, c.filialCabecalho, c.pedido, horaSaida,
            dataSaida, crt.left(1), ambiente.left(1) });
    // The block runs as its row is fetched: a failure in it comes with the fetch.
    if (!copia.next())
        throw firebird::erroFirebird(copia.lastError());
    return copia.value(0).toInt();
}

void gravar(Clone& c, UnidadeDeTrabalho& unidade)
{
    // Checked here, under the lock every clone takes, on what is stored: the list the user chose from may predate
    // another workstation's note for the same sale, of any kind, or its cancellation.
    const VendaGuardada venda = Trava_Venda_Para_Nota(unidade, c.pedido);
    c.chave = GeraProximaChaveTab_NovoPed();
    c.numero = ProximoNumeroNFCe(c.filial, c.preferido);
    c.vinculo = QStringLiteral("NFC%1-%2").arg(c.filial.rightJustified(2, QLatin1Char('0'))).arg(c.numero);
    bool ok = false;
    const int nFilial = c.filial.toInt(&ok);
    RodaSqlGenerico(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = "
                                   "'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E' AND FILIAL = ?"),
        unidade, { QString::number(c.numero), ok ? QVariant(nFilial) : QVariant() });
    // A sale whose lines all went back (a whole return keeps the header alone) has nothing to put on a note: asked of
    // what was just copied, under the sale's door, so a return committed meanwhile is seen; the unit then rolls back
    // and keeps no number.
    if (copiarDocumento(c, unidade) == 0)
        throw VendaRecusada(Texto_Venda_Sem_Itens(venda.numero));
}

const FalhaSobTravaNFC kFalhaClone { QStringLiteral("ERRO AO GRAVAR NFC"),
    QStringLiteral("Ocorreu um erro ao gravar (comitar) a NFC na tabela VEN_BASIC.|NFC não gravada.||") };

// Runs `passo` in one unit of work under the order-saving lock (waited for, freed on every way out), after
// `preparo`, which reads what the step needs but the lock does not guard; false when the lock was not had or a step
// failed, after telling the user (an error headed by `falha`).
bool sobTrava(const OpcoesCloneNFC& opcoes, const std::function<void()>& preparo,
    const std::function<void(UnidadeDeTrabalho&)>& passo, const FalhaSobTravaNFC& falha = kFalhaClone)
{
    try {
        if (preparo)
            preparo();
        // A step that lost a row to another workstation's writer runs again, from the wait for the lock (which its
        // unit's rollback and the lock's release left free): what it read, read again.
        return Repete_Se_Conflito([&] {
            TravaGravacaoPedido trava(TextoDetentorTrava(sessao().iCodigoUsuario), opcoes.tempos,
                opcoes.aviso ? opcoes.aviso : TravaGravacaoPedido::Aviso([](const QString& detentor) {
                    mostrarAvisoAguarde(detentor + QStringLiteral(" (Tem que ter FB neste PC) - MSG-22042017102610"));
                }),
                opcoes.continuar ? opcoes.continuar : TravaGravacaoPedido::Continuar(continuarAguardandoTrava));
            for (;;) {
                // Waited for again after every lost take: the winner is waited out, or taken over once its connection
                // is gone (a holder killed while it held the lock never frees it).
                if (!trava.aguardarVez())
                    return false;
                if (opcoes.antesDeTomar)
                    opcoes.antesDeTomar();
                UnidadeDeTrabalho unidade(QStringLiteral("NovaNFC"));
                if (!trava.tomarNa(unidade))
                    continue; // another workstation was quicker: the unit rolls back, wait again
                const TransacaoEmUso emUso(unidade);
                passo(unidade);
                trava.liberarNa(unidade);
                unidade.commit(QStringLiteral("NovaNFC"));
                trava.liberada();
                return true;
            }
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const VendaRecusada& recusa) {
        ExibeMsg(recusa.mensagem(), QStringLiteral("Enviar NFC-e"), MsgAviso);
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(falha.texto + textoDoErro(erro), falha.titulo, MsgErro, 16);
        return false;
    }
}

ResultadoCloneNFC clonar(
    int chavePedido, int preferido, const QString& filial, bool filialDoPedido, const OpcoesCloneNFC& opcoes)
{
    Clone c;
    c.pedido = chavePedido;
    c.preferido = preferido;
    c.filial = filial.trimmed();
    if (filialDoPedido || c.filial.isEmpty() || c.filial == QStringLiteral("0")) {
        const QString doPedido
            = Consulta_Valor_SQL(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chavePedido })
                  .toString()
                  .trimmed();
        if (filialDoPedido)
            c.filial = doPedido;
        c.filialCabecalho = doPedido.isEmpty() ? QVariant() : QVariant(doPedido.toInt());
    } else {
        c.filialCabecalho = c.filial.toInt();
    }
    // Everything stored in one unit of work under the lock.
    if (!sobTrava(
            opcoes, [&] { c.serie = SerieNFCe(c.filial); }, [&](UnidadeDeTrabalho& unidade) { gravar(c, unidade); }))
        return {};
    return { c.chave, c.numero, c.vinculo };
}

} // namespace

bool Sob_Trava_Numeracao_NFC(
    const std::function<void(UnidadeDeTrabalho&)>& passo, const FalhaSobTravaNFC& falha, const OpcoesCloneNFC& opcoes)
{
    return sobTrava(opcoes, {}, passo, falha);
}

ResultadoCloneNFC NovaNFC(int chavePedido, int preferido, const QString& filial, const OpcoesCloneNFC& opcoes)
{
    return clonar(chavePedido, preferido, filial, false, opcoes);
}

ResultadoCloneNFC NovaNFC_Filial_Pedido(int chavePedido, int preferido, const OpcoesCloneNFC& opcoes)
{
    return clonar(chavePedido, preferido, QString(), true, opcoes);
}

DescarteNFC DescartaNFC_Nao_Enviada(int chaveNFCe, const OpcoesCloneNFC& opcoes)
{
    if (chaveNFCe <= 0)
        return DescarteNFC::Nenhum;
    const QString filial = Consulta_Valor_SQL(
        QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ? AND TIPO_DOC = 'NFC'"), { chaveNFCe })
                               .toString()
                               .trimmed();
    if (filial.isEmpty())
        return DescarteNFC::Nenhum;
    DescarteNFC feito = DescarteNFC::Nenhum;
    // Under the lock the clones take their numbers under: no clone passes over this number between the look at the
    // later numbers and the removal.
    const bool ok = sobTrava(opcoes, {}, [&](UnidadeDeTrabalho& unidade) {
        feito = DescarteNFC::Nenhum;
        // The state is read, and the row held, in the unit that deletes: a note another step sent meanwhile is
        // never removed.
        QSqlQuery estado = Executa_Select(
            QStringLiteral("SELECT NFE_ENVIADA, CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ? WITH LOCK"),
            { chaveNFCe });
        if (!estado.next() || estado.value(0).toString().trimmed() != QLatin1String("N")
            || !estado.value(1).toString().trimmed().isEmpty())
            return;
        const int numero
            = Consulta_Valor_SQL(QStringLiteral("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveNFCe })
                  .toInt();
        if (Numero_NFCe_Passado(filial, numero, chaveNFCe)) {
            Marca_NFC_Abandonada(unidade, chaveNFCe);
            feito = DescarteNFC::Abandonada;
            return;
        }
        Acompanha_Vinculo_Pedido_NFCe(unidade, chaveNFCe);
        for (const char* tabela : { "VEN_ITENS", "VEN_PLANO", "VEN_SERV", "VEN_NF", "VEN_BASIC" })
            RodaSqlGenerico(QStringLiteral("DELETE FROM %1 WHERE CHAVE_TABELA = ?").arg(QLatin1String(tabela)), unidade,
                { chaveNFCe });
        feito = DescarteNFC::Removida;
    });
    return ok ? feito : DescarteNFC::Nenhum;
}

namespace {
ResultadoCloneNFC renumerar(
    int chaveNFCe, int minimo, const QString& filial, const OpcoesCloneNFC& opcoes, bool registrarInutilizado)
{
    ResultadoCloneNFC r;
    const bool ok = sobTrava(opcoes, {}, [&](UnidadeDeTrabalho& unidade) {
        r.chave = chaveNFCe;
        r.numero = ProximoNumeroLivreNFCe(filial, minimo, chaveNFCe);
        const int nFilial = filial.toInt();
        QSqlQuery deixado = Executa_Select(
            QStringLiteral("SELECT NR_NF, SERIE_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveNFCe });
        const bool temNumero = deixado.next() && !deixado.value(0).isNull();
        r.vinculoDoc = Vinculo_NFCe(nFilial, r.numero);
        Acompanha_Vinculo_Pedido_NFCe(unidade, chaveNFCe, r.vinculoDoc);
        RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET NR_NF = ?, NR_PED_ORC_OS = ?, VINCULO_DOC = ? "
                                       "WHERE CHAVE_TABELA = ?"),
            unidade, { r.numero, Identificacao_NFCe(nFilial, r.numero, chaveNFCe), r.vinculoDoc, chaveNFCe });
        if (registrarInutilizado && temNumero) {
            const QString numero = deixado.value(0).toString();
            Registra_Inutilizacao_NF(numero, numero, QStringLiteral("NFC"), QStringLiteral("INC"), nFilial,
                deixado.value(1).toInt(), unidade);
        }
    });
    return ok ? r : ResultadoCloneNFC {};
}
} // namespace

ResultadoCloneNFC RenumeraNFC(int chaveNFCe, int minimo, const QString& filial, const OpcoesCloneNFC& opcoes)
{
    return renumerar(chaveNFCe, minimo, filial, opcoes, false);
}

ResultadoCloneNFC RenumeraNFC_Numero_Inutilizado(
    int chaveNFCe, int minimo, const QString& filial, const OpcoesCloneNFC& opcoes)
{
    return renumerar(chaveNFCe, minimo, filial, opcoes, true);
}

} // namespace pellurix
