#include "nfce/SalvaDadosNFCe.h"

#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfce/ConsultaNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "services/OSPelaNFCe.h"
#include "shared/core/Erros.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/vendas/NotasDaVenda.h"
#include "shared/vendas/VendaGuardada.h"

#include <QFile>
#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {

struct Registro {
    QString chaveAcesso;
    int numero = 0;
    Decimal base, valor;
};

// The NFC document as the unit found it: its branch names the order's link, and an identification it holds already
// is not written again.
struct Documento {
    int filial = 0;
    std::optional<QString> identificacao; // NR_PED_ORC_OS, unless NULL
};

// Returns the NFC document, read with the note's emission type.
Documento atualizaVenNF(TDescTransacao& unidade, int chaveNFCe, const QString& enviada, const QString& status,
    const QString& nProt, const Registro& r)
{
    const TransacaoEmUso emUso(unidade);
    QSqlQuery atual = Executa_Select(
        QStringLiteral("SELECT VN.TP_EMISS, VB.FILIAL, VB.NR_PED_ORC_OS FROM VEN_NF VN LEFT JOIN VEN_BASIC VB ON "
                       "VB.CHAVE_TABELA = VN.CHAVE_TABELA WHERE VN.CHAVE_TABELA = ?"),
        { chaveNFCe });
    if (!atual.next())
        throw Erro(
            QStringLiteral("A NFC-e de chave %1 não tem registro em VEN_NF: o retorno da SEFAZ (status %2) não foi "
                           "gravado.")
                .arg(chaveNFCe)
                .arg(status));
    const QString tpAtual = atual.value(0).toString().trimmed();
    // A contingency note keeps its emission type when it is authorised later.
    const QVariant tpEmiss = status == QStringLiteral("-50") ? QVariant(9)
        : tpAtual == QStringLiteral("9")                     ? QVariant(9)
                                                             : QVariant(1);
    Grava_Status_NF(unidade, chaveNFCe, status,
        { { QStringLiteral("BASE_CALC_ICMS"), QVariant::fromValue(r.base) },
            { QStringLiteral("VR_ICMS"), QVariant::fromValue(r.valor) }, { QStringLiteral("BASE_CALC_ICMS_SUB"), 0 },
            { QStringLiteral("VR_ICMS_SUB"), 0 }, { QStringLiteral("RED_BASE_CALC_ICMS"), 0 },
            { QStringLiteral("NFE_ENVIADA"), enviada }, { QStringLiteral("CHAVE_NFE"), r.chaveAcesso },
            { QStringLiteral("NR_RECIBO_NF"), nProt }, { QStringLiteral("TP_EMISS"), tpEmiss } });
    return { atual.value(1).toInt(),
        atual.isNull(2) ? std::nullopt : std::optional<QString>(atual.value(2).toString()) };
}

// Vincula_Pedido_NFCe with what the NFC document holds already known.
bool vincular(
    TDescTransacao& unidade, const Documento& documento, int chavePedido, int chaveNFCe, int numero, bool quitar)
{
    const int filial = documento.filial;
    const QDate hoje = plataforma::hoje();
    bool daVenda = false;
    if (chavePedido > 0) {
        // An order cancelled while its note waited for the authority stays as its cancellation left it: it only names
        // the note, which the order consultation then offers to cancel.
        const std::optional<VendaGuardada> pedido = Le_Venda_Travada(unidade, chavePedido);
        const bool cancelado = pedido && pedido->estado == EstadoVenda::Cancelada;
        daVenda = !cancelado;
        // The order's save count moves with its link: a screen that loaded it before its note is refused when it
        // saves.
        RodaSqlGenerico(cancelado ? QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NFC', VINCULO_DOC = ?, "
                                                   "VERSAO = VERSAO + 1 WHERE CHAVE_TABELA = ?")
                                  : QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NFC', VINCULO_DOC = ?, "
                                                   "VENDA = 'S', VERSAO = VERSAO + 1 WHERE CHAVE_TABELA = ?"),
            unidade, { Vinculo_NFCe(filial, numero), chavePedido });
        // A service order is closed (stock, receivables) before it is settled, by its own routine. A sale settled
        // already (a table paid, an order received at the till) keeps the day it was paid: a note authorised the next
        // day, sent from contingency, does not move the sale to the day the authority answered.
        if (quitar && !cancelado && !Conclui_OS_Pela_NFCe(unidade, chavePedido))
            RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET STATUS = 'Q', DATA_FECHAMENTO = "
                                           "COALESCE(DATA_FECHAMENTO, CAST(? AS DATE)), DATA_QUITACAO = "
                                           "COALESCE(DATA_QUITACAO, CAST(? AS DATE)) WHERE CHAVE_TABELA = ?"),
                unidade, { hoje, hoje, chavePedido });
    }
    // The document carries its identification since the clone (and since each renumbering): written only when it
    // differs, so the row gets no new version, and its page no write, for the same text; the very text already read
    // in this unit is not even sent.
    const QString identificacao = Identificacao_NFCe(filial, numero, chaveNFCe);
    if (documento.identificacao != identificacao)
        RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET NR_PED_ORC_OS = ? WHERE CHAVE_TABELA = ? AND "
                                       "(NR_PED_ORC_OS IS DISTINCT FROM CAST(? AS VARCHAR(40)) OR "
                                       "CHAR_LENGTH(NR_PED_ORC_OS) <> CHAR_LENGTH(CAST(? AS VARCHAR(40))))"),
            unidade, { identificacao, chaveNFCe, identificacao, identificacao });
    return daVenda;
}

void salvar(const Registro& r, const QString& resposta, int chavePedido, int chaveNFCe, bool autorizada,
    bool vincularContingencia)
{
    const QString nProt = Extrai_Entre_Marcadores(resposta, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"));
    const QString status = autorizada ? Le_Status_Retorno(resposta).cStat : QStringLiteral("-50");
    const bool autorizadaSefaz = Status_Autorizada_Sefaz(status);
    const bool valida = autorizadaSefaz || status == QStringLiteral("-50");
    // The note's row and, once authorised, the order's link and settlement are one unit: an authorisation is never
    // stored without its sale, nor half of it. The answer is the authority's: a unit that lost a conflict with
    // another workstation writing the order runs again rather than leave it unstored.
    const QString enviada = valida ? QStringLiteral("S") : QString();
    Repete_Se_Conflito([&] {
        UnidadeDeTrabalho unidade(QStringLiteral("SALVA DADOS NFCE"));
        const Documento documento = atualizaVenNF(unidade, chaveNFCe, enviada, status, nProt, r);
        if (autorizadaSefaz || (vincularContingencia && status == QStringLiteral("-50")))
            vincular(unidade, documento, chavePedido, chaveNFCe, r.numero, true);
        else if (!Nota_Viva(QStringLiteral("NFC"), Situacao_Nota(QStringLiteral("NFC"), {}, {}, status, enviada)))
            Acompanha_Vinculo_Pedido_NFCe(unidade, chaveNFCe); // rejected or denied: the sale may be issued anew
        unidade.commit();
    });
}

} // namespace

bool Vincula_Pedido_NFCe(TDescTransacao& unidade, int chavePedido, int chaveNFCe, int numero, bool quitar)
{
    const int filial = [&] {
        const TransacaoEmUso emUso(unidade);
        return Consulta_Valor_SQL(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveNFCe })
            .toInt();
    }();
    return vincular(unidade, { filial, std::nullopt }, chavePedido, chaveNFCe, numero, quitar);
}

void Acompanha_Vinculo_Pedido_NFCe(TDescTransacao& unidade, int chaveNFCe, const QString& vinculo)
{
    const QVariant novo = vinculo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(vinculo);
    RodaSqlGenerico(
        QStringLiteral(
            "UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = IIF(CAST(? AS VARCHAR(30)) IS NULL, NULL, "
            "'NFC'), VINCULO_DOC = ?, VERSAO = VERSAO + 1 WHERE NR_PED_ORC_OS = (SELECT ORIGEM_DOC FROM VEN_BASIC "
            "WHERE CHAVE_TABELA = ?) AND TIPO_DOC IN ('PED', 'OS') AND VINCULO_TIPO_DOC = 'NFC' "
            "AND VINCULO_DOC = (SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?)"),
        unidade, { novo, novo, chaveNFCe, chaveNFCe });
}

void Marca_NFC_Abandonada(TDescTransacao& unidade, int chaveNFCe)
{
    RodaSqlGenerico(
        QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = 'A' WHERE CHAVE_TABELA = ?"), unidade, { chaveNFCe });
    Grava_Status_NF(
        unidade, QVariant(), Condicao(QStringLiteral("WHERE CHAVE_TABELA = ? AND STATUS_NF = '103'"), { chaveNFCe }));
    Acompanha_Vinculo_Pedido_NFCe(unidade, chaveNFCe);
}

QString Vinculo_NFCe(int filial, int numero)
{
    return QStringLiteral("NFC%1-%2").arg(filial, 2, 10, QLatin1Char('0')).arg(numero);
}

QString Identificacao_NFCe(int filial, int numero, int chaveNFCe)
{
    return Vinculo_NFCe(filial, numero) + QLatin1Char('-') + QString::number(chaveNFCe);
}

QString Extrai_Entre_Marcadores(const QString& texto, const QString& abertura, const QString& fechamento)
{
    const qsizetype i = texto.indexOf(abertura);
    const qsizetype f = texto.indexOf(fechamento);
    if (i < 0 || f < 0 || f < i + abertura.size())
        return {};
    return texto.mid(i + abertura.size(), f - i - abertura.size());
}

StatusRetornoNFCe Le_Status_Retorno(const QString& resposta)
{
    StatusRetornoNFCe s;
    const auto grupo = [&](const QString& abre, const QString& fecha) {
        const qsizetype i = resposta.indexOf(abre);
        const qsizetype f = i < 0 ? -1 : resposta.indexOf(fecha, i);
        return f < 0 ? QString() : resposta.mid(i, f - i);
    };
    const QString prot = grupo(QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
    s.xMotivo = Extrai_Entre_Marcadores(prot, QStringLiteral("<xMotivo>"), QStringLiteral("</xMotivo>"));
    s.cStat = Extrai_Entre_Marcadores(prot, QStringLiteral("<cStat>"), QStringLiteral("</cStat>"));
    if (s.cStat.isEmpty())
        s.cStat = Extrai_Entre_Marcadores(grupo(QStringLiteral("<infInut"), QStringLiteral("</infInut>")),
            QStringLiteral("<cStat>"), QStringLiteral("</cStat>"));
    return s;
}

bool Salva_Dados_NFCe(dfe::nfe::TDfxNFe& componente, const QString& resposta, int chavePedido, int chaveNFCe,
    bool autorizada, const QString&)
{
    try {
        const dfe::nfe::TNFe& nfe = componente.NotasFiscais()[0].NFe;
        Registro r;
        r.chaveAcesso = nfe.infNFe.ID.mid(3, 44);
        r.numero = nfe.Ide.nNF;
        r.base = nfe.Total.ICMSTot.vBC;
        r.valor = nfe.Total.ICMSTot.vICMS;
        salvar(r, resposta, chavePedido, chaveNFCe, autorizada, false);
    } catch (const std::exception& e) {
        throw Erro(textoDoErro(e));
    }
    return true;
}

bool Conclui_NFCe_Pelo_Arquivo(int chaveNFCe)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT VN.CHAVE_NFE, VB.FILIAL, VB.NR_NF FROM VEN_NF VN JOIN VEN_BASIC "
                                        "VB ON VB.CHAVE_TABELA = VN.CHAVE_TABELA WHERE VN.CHAVE_TABELA = ? AND "
                                        "COALESCE(VN.STATUS_NF, '') IN ('', '103') AND "
                                        "COALESCE(VN.NFE_ENVIADA, '') NOT IN ('A', 'X')"),
            { chaveNFCe });
    if (!q.next())
        return false;
    const QString chave = Chave_Acesso_Valida(q.value(0).toString());
    if (chave.isEmpty())
        return false;
    QFile arquivo(plataforma::caminhoLocal(
        Pasta_XML_Filial(pastasFiscais().sPastaNFCeLog20, q.value(1).toInt()) + chave + QStringLiteral("-nfce.xml")));
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const QString xml = QString::fromUtf8(arquivo.readAll());
    const QString prot = Extrai_Entre_Marcadores(xml, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
    if (!Status_Autorizada_Sefaz(Le_Status_Retorno(xml).cStat)
        || Extrai_Entre_Marcadores(prot, QStringLiteral("<chNFe>"), QStringLiteral("</chNFe>")) != chave)
        return false;
    const QString totais = Extrai_Entre_Marcadores(xml, QStringLiteral("<ICMSTot>"), QStringLiteral("</ICMSTot>"));
    const auto valor = [&](const char* elemento) {
        const QString tag = QString::fromLatin1(elemento);
        return Decimal::parse(Extrai_Entre_Marcadores(totais, QLatin1Char('<') + tag + QLatin1Char('>'),
                                  QStringLiteral("</") + tag + QLatin1Char('>')))
            .value_or(Decimal());
    };
    salvar({ chave, q.value(2).toInt(), valor("vBC"), valor("vICMS") }, xml, Chave_Pedido_Da_NFCe(chaveNFCe), chaveNFCe,
        true, false);
    return true;
}

bool Salva_Dados_NFCe_Reenvio(const QString& chaveAcesso, int numero, const Decimal& baseIcms, const Decimal& valorIcms,
    const QString& resposta, int chavePedido, int chaveNFCe, bool autorizada, const QString&)
{
    try {
        salvar({ chaveAcesso, numero, baseIcms, valorIcms }, resposta, chavePedido, chaveNFCe, autorizada, true);
    } catch (const std::exception& e) {
        throw Erro(textoDoErro(e));
    }
    return true;
}

} // namespace pellurix
