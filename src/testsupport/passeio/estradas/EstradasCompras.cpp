#include "purchases/CargaCompra.h"
#include "purchases/GravacaoCompra.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"
#include "stock/AjusteEstoque.h"
#include "stock/AjusteRapido.h"
#include "stock/ItensTransferencia.h"
#include "stock/Transferencia.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/passeio/MensagensPasseio.h"
#include "testsupport/passeio/estradas/CompraNaTela.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"

#include <algorithm>

namespace pellurix::passeio {

namespace {

using compras::DocumentoCompra;
using compras::EstadoTela;

constexpr int kLinhasAjuste = 3;
constexpr int kQuantidadeAjuste = 10;

// A check of the screen that stopped the user: its box, then the road's refusal (`oQue` the user was doing).
Desfecho recusaDaTela(const QString& texto, const QString& titulo, const QString& oQue = {})
{
    ExibeMsg(texto, titulo, MsgErro);
    return Desfecho::recusado(oQue.isEmpty() ? texto : oQue + QStringLiteral(": ") + texto);
}

// A stored document of the branch, of the kinds given ("NF", "OC"), as the look-up of the purchase screen brings it
// up. Nothing, with the road's answer, when none is stored or it went before it was loaded.
struct CompraCarregada {
    int chave = 0;
    std::optional<DocumentoCompra> documento;
    Desfecho semAlvo;
};
CompraCarregada carregarCompra(ContextoPasso& c, const QStringList& tipos)
{
    CompraCarregada r;
    r.chave = c.escolherChave(QStringLiteral("SELECT CHAVE_COMPRA FROM COM_BASIC WHERE FILIAL = ? AND TIPO IN ('%1') "
                                             "ORDER BY CHAVE_COMPRA")
                                  .arg(tipos.join(QStringLiteral("', '"))),
        { sessao().iCodigoFilial });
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

// F12 on the typed document: the meeting point, then the save with its checks and questions.
Desfecho gravarNaTela(ContextoPasso& c, DocumentoCompra& d, const compras::SituacaoGravacao& situacao)
{
    d.cabecalho.filialEstoque = compras::Filial_Estoque_Compra(d.cabecalho.filial, d.cabecalho.filialEstoque, false);
    const QString oQue = QStringLiteral("%1 %2 (NF %3, %4 linha(s), pagamento %5, %6 duplicata(s))")
                             .arg(nomeDoDocumento(d))
                             .arg(situacao.chave > 0 ? QString::number(situacao.chave) : QStringLiteral("nova"))
                             .arg(d.cabecalho.numeroDoc)
                             .arg(d.itens.size())
                             .arg(d.cabecalho.tipoPgto)
                             .arg(d.duplicatas.size());
    c.encontro();
    const compras::ResultadoGravacao r = compras::Grava_Compra(d, situacao);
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

// The quick adjustment of one product from the product look-up: its stock in the logged branch, now and then in the
// other one, moved in or out; price, name, NCM and barcode as the window shows them.
Desfecho ajusteRapido(ContextoPasso& c, const QString& codigo)
{
    const int logada = sessao().iCodigoFilial;
    int filial = logada;
    if (c.moeda(20)) {
        const int outra = logada == mes::kFilialLoja ? mes::kFilialOficina : mes::kFilialLoja;
        if (const auto recusa = estoque::Recusa_Filial_Preco(logada, outra))
            ExibeMsg(*recusa, QStringLiteral("Filial de Preço Personalizado"), MsgInformacao);
        else
            filial = outra;
    }
    const estoque::ProdutoAjusteRapido daLogada = estoque::Le_Produto_Ajuste_Rapido(codigo, logada);
    const estoque::ProdutoAjusteRapido daFilial = estoque::Le_Produto_Ajuste_Rapido(codigo, filial);
    estoque::PedidoAjusteRapido pedido;
    pedido.codigo = codigo;
    pedido.filial = filial;
    pedido.entrada = c.moeda(50);
    pedido.quantidade = textoCurto(quantidadeSorteada(c.sorteio(), kQuantidadeAjuste));
    pedido.preco = textoCurto(daFilial.preco);
    pedido.ncm = daLogada.ncm.trimmed().remove(QLatin1Char(' '));
    pedido.nome = daLogada.nome;
    pedido.codigoBarras = daLogada.codigoBarras.trimmed().remove(QLatin1Char(' '));
    const QString oQue = QStringLiteral("ajuste rápido de %1 %2 de %3 (código de barras \"%4\") na filial %5")
                             .arg(pedido.entrada ? QStringLiteral("entrada") : QStringLiteral("saída"),
                                 pedido.quantidade, codigo, pedido.codigoBarras)
                             .arg(filial);
    if (const auto falha = estoque::Verifica_Ajuste_Rapido(pedido))
        return recusaDaTela(falha->texto, falha->titulo, oQue);
    for (const QString& direito : estoque::Direitos_Ajuste_Rapido(pedido)) {
        if (!Verifica_Acesso(direito, true))
            return Desfecho::recusado(QStringLiteral("sem o direito ") + direito);
    }
    c.encontro();
    const auto r = estoque::Grava_Ajuste_Rapido(pedido);
    if (const auto* falha = std::get_if<estoque::FalhaAjusteRapido>(&r))
        return recusaDaTela(falha->texto, falha->titulo, oQue);
    return Desfecho::feito(oQue + QStringLiteral(": estoque %1").arg(textoCurto(std::get<0>(r).estoque)));
}

// A stock adjustment typed on the adjustment screen (an entry or an exit of one to three of the shop's goods);
// now and then the quick adjustment of one product instead.
Desfecho ajustarEstoque(ContextoPasso& c)
{
    QStringList produtos = produtosDoPasseio();
    if (produtos.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("nenhum produto"));
    std::shuffle(produtos.begin(), produtos.end(), c.sorteio());
    if (c.moeda(25))
        return ajusteRapido(c, produtos.first());
    const QString operacao = c.moeda(50) ? QStringLiteral("E") : QStringLiteral("S");
    QList<estoque::LinhaAjuste> linhas;
    const int quantas = std::min(int(produtos.size()), c.sortear(1, kLinhasAjuste));
    for (int k = 0; k < quantas; ++k) {
        std::optional<estoque::LinhaAjuste> linha = estoque::Linha_Do_Produto(produtos[k]);
        if (!linha)
            continue;
        linha->qtde = quantidadeSorteada(c.sorteio(), kQuantidadeAjuste);
        linha->motivo = operacao == QLatin1String("E") ? QStringLiteral("CONTAGEM DO ESTOQUE")
                                                       : QStringLiteral("AVARIA NA PRATELEIRA");
        linhas << *linha;
    }
    if (const auto falha = estoque::Verifica_Ajuste(linhas, operacao))
        return recusaDaTela(falha->texto, falha->titulo);
    c.encontro();
    const qint64 numero = estoque::Grava_Ajuste(linhas, operacao);
    return Desfecho::feito(
        QStringLiteral("ajuste %1 de %2 (%3 linha(s))")
            .arg(numero)
            .arg(operacao == QLatin1String("E") ? QStringLiteral("entrada") : QStringLiteral("saída"))
            .arg(linhas.size()));
}

// A stored transfer brought up by the transfer screen's look-up and cancelled: mostly a live one; now and then one
// already cancelled, as a screen that loaded it before another workstation cancelled it.
Desfecho cancelarTransferencia(ContextoPasso& c)
{
    const QString vivas
        = c.moeda(90) ? QStringLiteral(" WHERE STATUS IS NULL OR TRIM(STATUS) IN ('', 'A')") : QString();
    const int chave = c.escolherChave(
        QStringLiteral("SELECT CHAVE_TRANSF FROM TRF_BASIC") + vivas + QStringLiteral(" ORDER BY CHAVE_TRANSF"));
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhuma transferência"));
    const estoque::Transferencia t = estoque::Carrega_Transferencia(chave);
    if (t.cab.chave == 0)
        return Desfecho::semAlvo(QStringLiteral("transferência %1 não encontrada").arg(chave));
    if (!Verifica_Acesso(QStringLiteral("TRF_EXC"), true))
        return Desfecho::recusado(QStringLiteral("sem o direito de cancelar transferências"));
    if (!t.cab.pedido.isEmpty())
        return recusaDaTela(QStringLiteral("Não é possível cancelar esta transferência,|pois está vinculada ao PEDIDO ")
                + t.cab.pedido + QStringLiteral(".||Será cancelada automaticamente ao cancelar o PEDIDO ")
                + t.cab.pedido,
            QStringLiteral("CANCELAMENTO DE TRANSFERÊNCIA"));
    c.encontro();
    estoque::Cancela_Transferencia_Tela(chave);
    return Desfecho::feito(QStringLiteral("transferência %1 cancelada").arg(chave));
}

// A transfer of one to three of the shop's goods from the shop to the workshop typed on the transfer screen and
// saved; now and then the cancellation of a stored one instead.
Desfecho transferirEstoque(ContextoPasso& c)
{
    if (c.moeda(25))
        return cancelarTransferencia(c);
    if (!Verifica_Acesso(QStringLiteral("TRF_NOVO"), true))
        return Desfecho::recusado(QStringLiteral("sem o direito de incluir transferências"));
    estoque::Transferencia t;
    t.cab.numeroNF = QString::number(c.sortear(1000, 99999));
    t.cab.data = c.data();
    t.cab.origem = sessao().iCodigoFilial;
    t.cab.destino = mes::kFilialOficina;
    t.cab.solicitadoPor = sessao().iCodigoUsuario;
    t.cab.obs = QStringLiteral("REPOSICAO DA OFICINA");
    const estoque::ContextoItens itens { t.cab.origem, t.cab.destino, 0, estoque::Apelido_Filial(t.cab.origem) };
    QStringList produtos = produtosDoPasseio();
    std::shuffle(produtos.begin(), produtos.end(), c.sorteio());
    const int quantos = std::min(int(produtos.size()), c.sortear(1, kLinhasAjuste));
    for (int k = 0; k < quantos; ++k) {
        const QString qtde = textoCurto(Decimal(c.sortear(1, kQuantidadeAjuste)));
        // A refused item is told and left out; the user goes on with the others.
        if (const auto falha = estoque::Grava_Item(t.itens, produtos[k], qtde, estoque::ModoItem::Inserindo, itens))
            ExibeMsg(falha->texto, falha->titulo, MsgErro);
    }
    if (const auto falha = estoque::Verifica_Filiais_Transferencia(t.cab))
        return recusaDaTela(falha->texto, falha->titulo);
    if (const auto falha = estoque::Verifica_Transferencia(t))
        return recusaDaTela(falha->texto, falha->titulo);
    c.encontro();
    const QStringList log = estoque::Grava_Transferencia(t, estoque::ModoGravacao::Inclusao);
    const QString erroEspelho = estoque::Grava_Espelho_Log(t.cab.chave, log);
    if (!erroEspelho.isEmpty())
        ExibeMsg(erroEspelho, QStringLiteral("GRAVANDO ESPELHO LOG"), MsgErro);
    return Desfecho::feito(QStringLiteral("transferência %1 de %2 item(ns) para a filial %3")
                               .arg(t.cab.chave)
                               .arg(t.itens.size())
                               .arg(t.cab.destino));
}

} // namespace

QList<Estrada> estradasDeCompras()
{
    return { { QStringLiteral("compra.gravar"), mes::kFilialLoja, gravarCompra },
        { QStringLiteral("compra.alterar"), mes::kFilialLoja, alterarCompra },
        { QStringLiteral("compra.excluir"), mes::kFilialLoja, excluirCompra },
        { QStringLiteral("compra.converter_ordem"), mes::kFilialLoja, converterOrdem },
        { QStringLiteral("estoque.ajuste"), mes::kFilialLoja, ajustarEstoque },
        { QStringLiteral("estoque.transferencia"), mes::kFilialLoja, transferirEstoque } };
}

} // namespace pellurix::passeio
