#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"
#include "stock/AjusteEstoque.h"
#include "stock/AjusteRapido.h"
#include "stock/ItensTransferencia.h"
#include "stock/Transferencia.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/passeio/estradas/CompraNaTela.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/RecusaDaTela.h"

#include <algorithm>

namespace pellurix::passeio {

namespace {

constexpr int kLinhasAjuste = 3;
constexpr int kQuantidadeAjuste = 10;

// A live transfer the transfer screen may alter or cancel: neither cancelled nor made by an order (whose cancellation
// cancels it).
const QString kTransferenciasDaTela = QStringLiteral(
    "SELECT T.CHAVE_TRANSF FROM TRF_BASIC T WHERE COALESCE(TRIM(T.STATUS), '') IN ('', 'A') AND T.CHAVE_VENDA IS "
    "NULL AND NOT EXISTS (SELECT 1 FROM VEN_BASIC V WHERE V.TRANSF_AUTO = T.CHAVE_TRANSF) ORDER BY 1");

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

// A stored transfer brought up by the transfer screen's look-up and cancelled: mostly a live one; in the walk's share
// of any target, one that may be cancelled already, as a screen that loaded it before another workstation cancelled
// it.
Desfecho cancelarTransferencia(ContextoPasso& c)
{
    const int chave = c.escolherAlvo(QStringLiteral("transferencia"), kTransferenciasDaTela,
        QStringLiteral("SELECT CHAVE_TRANSF FROM TRF_BASIC ORDER BY CHAVE_TRANSF"));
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
    // A meeting whose host alters a transfer: this user cancels it meanwhile.
    if (c.alvoDoAnfitriao().tipo == QLatin1String("transferencia") || c.moeda(25))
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

// What the screen shows of an adjustment number: its kind, from its stored lines or, gone, from the lines its
// deletion kept.
QString tipoDoAjuste(qint64 numero)
{
    const QVariant tipo = Consulta_Valor_SQL(
        QStringLiteral("SELECT FIRST 1 TIPO_AJUSTE FROM (SELECT NUMERO_AJUSTE, TIPO_AJUSTE FROM AJUST_EST UNION ALL "
                       "SELECT NUMERO_AJUSTE, TIPO_AJUSTE FROM AJUST_EST_EXCLUIDO) WHERE NUMERO_AJUSTE = ?"),
        { numero });
    return tipo.toString().trimmed();
}

// A stock adjustment of the branch brought up by the adjustment screen's look-up and deleted whole ("Excluir"), its
// question answered as drawn. Mostly one still stored; in the walk's share of any target, one that may be gone
// already, as a look-up listed it before another workstation deleted it (the program refuses it in words).
Desfecho excluirAjuste(ContextoPasso& c)
{
    const qint64 numero = c.escolherAlvo(QStringLiteral("ajuste"),
        QStringLiteral("SELECT DISTINCT NUMERO_AJUSTE FROM AJUST_EST WHERE FILIAL = ? ORDER BY 1"),
        QStringLiteral("SELECT DISTINCT NUMERO_AJUSTE FROM (SELECT NUMERO_AJUSTE, FILIAL FROM AJUST_EST UNION ALL "
                       "SELECT NUMERO_AJUSTE, FILIAL FROM AJUST_EST_EXCLUIDO) WHERE FILIAL = ? ORDER BY 1"),
        { sessao().iCodigoFilial });
    if (!numero)
        return Desfecho::semAlvo(QStringLiteral("nenhum ajuste de estoque"));
    const QString oQue = QStringLiteral("ajuste de estoque [%1] %2").arg(tipoDoAjuste(numero)).arg(numero);
    c.encontro();
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o ajuste de estoque [%1]|Número.: %2?")
                     .arg(tipoDoAjuste(numero), Completa_Zeros_Esquerda(QString::number(numero), 6)),
            QStringLiteral("EXCLUIR AJUSTE DE ESTOQUE"), MsgPergunta)
        != RespSim)
        return Desfecho::recusado(oQue + QStringLiteral(": ") + c.ultimaCaixa());
    try {
        estoque::Exclui_Ajuste(numero);
    } catch (const ErroBanco&) {
        throw;
    } catch (const Erro& erro) {
        return recusaDaTela(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO EXCLUIR AJUSTE DE ESTOQUE"), oQue);
    }
    return Desfecho::feito(oQue + QStringLiteral(" excluído"));
}

// The lines typed over on the transfer screen: a quantity changed in the item panel, a line taken out, one of the
// shop's goods added; each line the panel refuses is told and left as it was.
QString digitarItensDaTransferencia(ContextoPasso& c, estoque::Transferencia& t)
{
    const estoque::ContextoItens itens { t.cab.origem, t.cab.destino, t.cab.chave,
        estoque::Apelido_Filial(t.cab.origem) };
    QStringList feito;
    const auto gravar = [&](const QString& codigo, estoque::ModoItem modo) {
        const QString qtde = textoCurto(Decimal(c.sortear(1, kQuantidadeAjuste)));
        if (const auto falha = estoque::Grava_Item(t.itens, codigo, qtde, modo, itens)) {
            ExibeMsg(falha->texto, falha->titulo, MsgErro);
            return;
        }
        feito << QStringLiteral("%1 %2 de %3")
                     .arg(modo == estoque::ModoItem::Alterando ? QStringLiteral("alterado para")
                                                               : QStringLiteral("incluído com"),
                         qtde, codigo);
    };
    if (!t.itens.isEmpty() && c.moeda(70))
        gravar(c.escolher(t.itens).codigo, estoque::ModoItem::Alterando);
    if (t.itens.size() > 1 && c.moeda(20)) {
        const int linha = c.sortear(0, int(t.itens.size()) - 1);
        feito << QStringLiteral("excluído %1").arg(t.itens[linha].codigo);
        t.itens.removeAt(linha);
    }
    if (c.moeda(40)) {
        QStringList produtos = produtosDoPasseio();
        std::shuffle(produtos.begin(), produtos.end(), c.sorteio());
        for (const QString& codigo : produtos) {
            if (std::none_of(t.itens.cbegin(), t.itens.cend(),
                    [&](const estoque::ItemTransferencia& i) { return i.codigo.trimmed() == codigo; })) {
                gravar(codigo, estoque::ModoItem::Inserindo);
                break;
            }
        }
    }
    return feito.join(QStringLiteral(", "));
}

// A transfer of the branch brought up by the transfer screen's look-up and altered ("Editar", its right asked): its
// lines typed over and saved again, the stored lines given back and the new ones moved. Mostly a live transfer of its
// own; in the walk's share of any target, any transfer, which the screen refuses when it is cancelled or an
// order's (and the save when it became so meanwhile).
Desfecho alterarTransferencia(ContextoPasso& c)
{
    const qint64 chave = c.escolherAlvo(QStringLiteral("transferencia"), kTransferenciasDaTela,
        QStringLiteral("SELECT CHAVE_TRANSF FROM TRF_BASIC ORDER BY 1"));
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhuma transferência"));
    estoque::Transferencia t = estoque::Carrega_Transferencia(chave);
    if (t.cab.chave == 0)
        return Desfecho::semAlvo(QStringLiteral("transferência %1 não encontrada").arg(chave));
    const QString oQue = QStringLiteral("transferência %1").arg(chave);
    if (t.cab.cancelada())
        return recusaDaTela(
            QStringLiteral("Não é possível realizar nenhum tipo de alteração em uma transferência cancelada."),
            QStringLiteral("TRANSFERÊNCIA DE PRODUTOS"), oQue);
    if (!Verifica_Acesso(QStringLiteral("TRF_EDIT"), true))
        return Desfecho::recusado(QStringLiteral("sem o direito de alterar transferências"));
    if (!t.cab.pedido.isEmpty())
        return recusaDaTela(QStringLiteral("Não é possível alterar esta transferência,|pois está vinculada ao PEDIDO ")
                + t.cab.pedido + QLatin1Char('.'),
            QStringLiteral("ALTERAR TRANSFERÊNCIA"), oQue);
    t.cab.solicitadoPor = sessao().iCodigoUsuario;
    const QString mudanca = digitarItensDaTransferencia(c, t);
    if (const auto falha = estoque::Verifica_Filiais_Transferencia(t.cab))
        return recusaDaTela(falha->texto, falha->titulo, oQue);
    c.encontro();
    if (ExibeMsg(QStringLiteral("Deseja realmente gravar a transferência?"),
            QStringLiteral("TRANSFERÊNCIA DE PRODUTOS"), MsgPergunta)
        != RespSim)
        return Desfecho::recusado(oQue + QStringLiteral(": ") + c.ultimaCaixa());
    if (const auto falha = estoque::Verifica_Transferencia(t))
        return recusaDaTela(falha->texto, falha->titulo, oQue);
    QStringList log;
    try {
        log = estoque::Grava_Transferencia(t, estoque::ModoGravacao::Alteracao);
    } catch (const ErroBanco&) {
        throw;
    } catch (const Erro& erro) {
        return recusaDaTela(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR TRANSF. ESTOQUE"), oQue);
    }
    if (const QString erroEspelho = estoque::Grava_Espelho_Log(t.cab.chave, log); !erroEspelho.isEmpty())
        ExibeMsg(erroEspelho, QStringLiteral("GRAVANDO ESPELHO LOG"), MsgErro);
    return Desfecho::feito(oQue
        + QStringLiteral(" alterada (%1): %2 item(ns)")
              .arg(mudanca.isEmpty() ? QStringLiteral("gravada como estava") : mudanca)
              .arg(t.itens.size()));
}

} // namespace

QList<Estrada> estradasDeEstoque()
{
    return { { QStringLiteral("estoque.ajuste"), mes::kFilialLoja, ajustarEstoque },
        { QStringLiteral("estoque.transferencia"), mes::kFilialLoja, transferirEstoque },
        { QStringLiteral("estoque.excluir_ajuste"), mes::kFilialLoja, excluirAjuste },
        { QStringLiteral("estoque.alterar_transferencia"), mes::kFilialLoja, alterarTransferencia } };
}

} // namespace pellurix::passeio
