#include "purchases/CargaCompra.h"
#include "purchases/GravacaoCompra.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/passeio/MensagensPasseio.h"
#include "testsupport/passeio/estradas/CompraNaTela.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/RecusaDaTela.h"

#include <algorithm>

namespace pellurix::passeio {

namespace {

using compras::DocumentoCompra;
using compras::EstadoTela;

// A stored document of the branch, of the kinds given ("NF", "OC"), as the look-up of the purchase screen brings it
// up: one the screen may change or delete (an order, or a purchase none of whose payables was paid, in cash or by the
// bank), save in the walk's share of any target, which draws among all of them. Nothing, with the road's answer, when
// none is stored or it went before it was loaded.
struct CompraCarregada {
    int chave = 0;
    std::optional<DocumentoCompra> documento;
    Desfecho semAlvo;
};
CompraCarregada carregarCompra(ContextoPasso& c, const QStringList& tipos)
{
    CompraCarregada r;
    const QString daFilial = QStringLiteral("SELECT C.CHAVE_COMPRA FROM COM_BASIC C WHERE C.FILIAL = ? AND C.TIPO IN "
                                            "('%1')")
                                 .arg(tipos.join(QStringLiteral("', '")));
    const QString ordem = QStringLiteral(" ORDER BY C.CHAVE_COMPRA");
    r.chave = c.escolherAlvo(QStringLiteral("compra"),
        daFilial
            + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM DUP_PAG P WHERE P.NUMERO_COMPRA = C.CHAVE_COMPRA AND "
                             "P.SITUACAO = 'Q') AND NOT EXISTS (SELECT 1 FROM MOV_BANC M WHERE M.NUMERO_COMPRA = "
                             "C.CHAVE_COMPRA AND M.SITUACAO = 'OK')")
            + ordem,
        daFilial + ordem, { sessao().iCodigoFilial });
    if (!r.chave) {
        r.semAlvo = Desfecho::semAlvo(QStringLiteral("nenhum documento de compra ") + tipos.join(QLatin1Char('/')));
        return r;
    }
    r.documento = compras::Carrega_Compra(r.chave);
    if (!r.documento || !tipos.contains(r.documento->cabecalho.tipoRegistro)) {
        r.documento.reset();
        r.semAlvo = Desfecho::semAlvo(
            QStringLiteral("documento de compra %1 excluído ou efetivado antes de carregado").arg(r.chave));
    }
    return r;
}

// Mostly purchases; now and then an order too.
QStringList comprasEOrdens(ContextoPasso& c)
{
    return c.moeda(80) ? QStringList { compras::kTipoCompra }
                       : QStringList { compras::kTipoCompra, compras::kTipoOrdemCompra };
}

QString nomeDoDocumento(const DocumentoCompra& d)
{
    return d.cabecalho.tipoRegistro == compras::kTipoOrdemCompra ? QStringLiteral("ordem de compra")
                                                                 : QStringLiteral("compra");
}

// The save of F12, with its checks and questions, into the stock branch the screen shows.
compras::ResultadoGravacao gravar(DocumentoCompra& d, const compras::SituacaoGravacao& situacao)
{
    d.cabecalho.filialEstoque = compras::Filial_Estoque_Compra(d.cabecalho.filial, d.cabecalho.filialEstoque, false);
    return compras::Grava_Compra(d, situacao);
}

// F12 on the typed document: the meeting point, then the save.
Desfecho gravarNaTela(ContextoPasso& c, DocumentoCompra& d, const compras::SituacaoGravacao& situacao)
{
    const QString oQue = QStringLiteral("%1 %2 (NF %3, %4 linha(s), pagamento %5, %6 duplicata(s))")
                             .arg(nomeDoDocumento(d))
                             .arg(situacao.chave > 0 ? QString::number(situacao.chave) : QStringLiteral("nova"))
                             .arg(d.cabecalho.numeroDoc)
                             .arg(d.itens.size())
                             .arg(d.cabecalho.tipoPgto)
                             .arg(d.duplicatas.size());
    c.encontro();
    const compras::ResultadoGravacao r = gravar(d, situacao);
    if (!r.gravado)
        return Desfecho::recusado(oQue + QStringLiteral(" não gravada") + QStringLiteral(" (%1)").arg(c.ultimaCaixa()));
    return Desfecho::feito(oQue + QStringLiteral(" gravada: chave %1").arg(r.chave));
}

// A purchase (now and then an order to a supplier) typed on a new document of the purchase screen and saved.
Desfecho gravarCompra(ContextoPasso& c)
{
    if (!Verifica_Acesso(QStringLiteral("CMP_NOVO"), true))
        return Desfecho::recusado(QStringLiteral("sem o direito de incluir compras"));
    const Documento documento = c.moeda(35) ? Documento::Ordem : Documento::Compra;
    const CompraDigitada digitada = compraSorteada(c.sorteio(), c.data(), documento);
    QString parada;
    std::optional<DocumentoCompra> d = novaCompraDigitada(digitada, c.data(), parada);
    if (!d)
        return Desfecho::recusado(parada + QStringLiteral(" (%1)").arg(c.ultimaCaixa()));
    return gravarNaTela(c, *d, {});
}

using EdicaoDaCompra = bool (*)(std::mt19937&, DocumentoCompra&, QString&);

// A stored document brought up by the look-up, "Alterar" (its right asked), typed over and saved.
Desfecho editarCompra(ContextoPasso& c, const QStringList& tipos, EdicaoDaCompra digitar)
{
    CompraCarregada carregada = carregarCompra(c, tipos);
    if (!carregada.documento)
        return carregada.semAlvo;
    if (!Verifica_Acesso(QStringLiteral("CMP_EDIT"), true))
        return Desfecho::recusado(QStringLiteral("sem o direito de alterar compras"));
    QString parada;
    if (!digitar(c.sorteio(), *carregada.documento, parada))
        return Desfecho::recusado(parada + QStringLiteral(" (%1)").arg(c.ultimaCaixa()));
    return gravarNaTela(c, *carregada.documento, { EstadoTela::Edicao, carregada.chave });
}

// A saved purchase (sometimes an order) changed and saved again; a purchase another workstation changed, deleted or
// paid meanwhile is refused in words.
Desfecho alterarCompra(ContextoPasso& c)
{
    return editarCompra(c, comprasEOrdens(c), compraAlterada);
}

// A purchase order turned into a purchase ("Efetivar") when the goods arrive with the supplier's invoice, and saved.
Desfecho converterOrdem(ContextoPasso& c)
{
    // No order of the branch waits for its goods: the buyer places one first, as the shop does before goods arrive.
    const bool ordemEsperando
        = Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM COM_BASIC WHERE FILIAL = ? AND TIPO = ?"),
              { sessao().iCodigoFilial, compras::kTipoOrdemCompra })
              .toInt()
        > 0;
    if (!ordemEsperando) {
        QString parada;
        std::optional<DocumentoCompra> ordem
            = novaCompraDigitada(compraSorteada(c.sorteio(), c.data(), Documento::Ordem), c.data(), parada);
        if (!ordem || !gravar(*ordem, {}).gravado)
            return Desfecho::recusado(QStringLiteral("ordem de compra não gravada: ") + parada
                + QStringLiteral(" (%1)").arg(c.ultimaCaixa()));
    }
    return editarCompra(c, { compras::kTipoOrdemCompra }, ordemEfetivada);
}

// A saved purchase (now and then an order) brought up by the look-up and deleted; its question is the meeting
// point.
Desfecho excluirCompra(ContextoPasso& c)
{
    const CompraCarregada carregada = carregarCompra(c, comprasEOrdens(c));
    if (!carregada.documento)
        return carregada.semAlvo;
    if (!Verifica_Acesso(QStringLiteral("CMP_EXC"), true))
        return Desfecho::recusado(QStringLiteral("sem o direito de excluir compras"));
    const QString oQue = QStringLiteral("%1 %2").arg(nomeDoDocumento(*carregada.documento)).arg(carregada.chave);
    if (!compras::Exclui_Compra(*carregada.documento, carregada.chave))
        return Desfecho::recusado(
            oQue + QStringLiteral(" não excluída") + QStringLiteral(" (%1)").arg(c.ultimaCaixa()));
    return Desfecho::feito(oQue + QStringLiteral(" excluída"));
}

} // namespace

QList<Estrada> estradasDeCompras()
{
    return { { QStringLiteral("compra.gravar"), mes::kFilialLoja, gravarCompra },
        { QStringLiteral("compra.alterar"), mes::kFilialLoja, alterarCompra },
        { QStringLiteral("compra.excluir"), mes::kFilialLoja, excluirCompra },
        { QStringLiteral("compra.converter_ordem"), mes::kFilialLoja, converterOrdem } };
}

} // namespace pellurix::passeio
