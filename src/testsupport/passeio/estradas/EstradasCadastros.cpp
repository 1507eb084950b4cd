#include "registry/products/ComandosProduto.h"
#include "registry/products/GravacaoProduto.h"
#include "registry/products/ProdutoExpresso.h"
#include "registry/products/RegistroProduto.h"
#include "registry/products/ValidacaoProduto.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Orcamentos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/produtos/CodigosProduto.h"
#include "shell/acessos/EditorAcessos.h"
#include "testsupport/passeio/estradas/Financeiro.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Operadores.h"

#include <QSqlQuery>

// The registers the shop keeps while it sells: a product's register edited and saved (its price, its minimum stock;
// the open quotes brought to the new price), a product registered on the express screen, and a user's rights edited.
namespace pellurix::passeio {

namespace {

// A product of the shop, not a service, by the key of its group-1 price row (a meeting's guest takes its host's); in a
// share any product. Its code; empty when none.
QString produtoDoCadastro(ContextoPasso& c)
{
    const QString precos = QStringLiteral("SELECT P.CHAVE FROM PCO_PROD P JOIN PRODUTOS R ON R.CODIGO = "
                                          "P.CODIGO_PRODUTO WHERE P.GRUPO_DE_PRECO = 1");
    const int chave = c.escolherAlvo(QStringLiteral("produto"),
        precos + QStringLiteral(" AND R.TIPO = 'P' AND COALESCE(R.DESATIVADO, 'N') = 'N' ORDER BY P.CHAVE"),
        precos + QStringLiteral(" ORDER BY P.CHAVE"));
    if (!chave)
        return {};
    return Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO_PRODUTO FROM PCO_PROD WHERE CHAVE = ?"), { chave })
        .toString()
        .trimmed();
}

// The group-1 price of a product as its register stores it; 0 when none.
Decimal precoDoGrupo1(const QString& codigo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select first 1 PRECO_VENDA from PCO_PROD where CODIGO_PRODUTO = ? and GRUPO_DE_PRECO = 1"),
        { codigo });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

// "Alterar" then "Gravar" on the product register, as its Gravar saves: the product loaded, its prices raised or
// lowered by 1 to 10 % (now and then its minimum stock changed instead), checked, saved; then the open quotes that
// hold it brought to the new price, the form's questions answered as a user would.
Desfecho gravarProduto(ContextoPasso& c)
{
    const QString codigo = produtoDoCadastro(c);
    std::optional<RegistroProduto> produto = codigo.isEmpty() ? std::nullopt : Carrega_Produto(codigo);
    if (!produto)
        return Desfecho::semAlvo(QStringLiteral("nenhum produto a alterar"));
    QString oQue = QStringLiteral("produto %1 (%2)").arg(codigo, produto->nome.trimmed());
    if (c.moeda(75)) {
        const int porCento = c.sortear(1, 10) * (c.moeda(60) ? 1 : -1);
        for (LinhaPrecoProduto& p : produto->precos)
            p.preco = (p.preco * Decimal(100 + porCento)).dividido(Decimal(100), 2, Arredondamento::MeioParaCima);
        oQue += QStringLiteral(" com preço %1%2 %").arg(porCento > 0 ? QStringLiteral("+") : QString()).arg(porCento);
    } else {
        produto->estoqueMinimo = Decimal(c.sortear(0, 20));
        oQue += QStringLiteral(" com estoque mínimo %1").arg(produto->estoqueMinimo.toString(0));
    }
    RespostasValidacao respostas;
    ResultadoValidacao validacao = Valida_Produto(*produto, kModoEdicao, respostas);
    if (validacao.recusa && validacao.recusa->natureza == AchadoProduto::Natureza::Confirmacao
        && ExibeMsg(validacao.recusa->mensagem, validacao.recusa->titulo, MsgPergunta) == RespSim) {
        respostas.codigosRepetidosAceitos = true;
        validacao = Valida_Produto(*produto, kModoEdicao, respostas);
    }
    if (validacao.recusa) {
        ExibeMsg(validacao.recusa->mensagem, validacao.recusa->titulo, validacao.recusa->tipoMsg);
        return Desfecho::recusado(oQue + QStringLiteral(" não gravado: ") + validacao.recusa->mensagem);
    }
    const Decimal precoAntes = precoDoGrupo1(codigo);
    c.encontro();
    const ResultadoGravacaoProduto gravacao = Grava_Produto(*produto, kModoEdicao, validacao.custoAnterior);
    if (!gravacao.gravado) {
        if (!gravacao.mensagem.isEmpty())
            ExibeMsg(gravacao.mensagem, gravacao.titulo, MsgErro);
        return Desfecho::recusado(oQue + QStringLiteral(" não gravado: ") + gravacao.mensagem);
    }
    QString erro;
    const bool orcamentos = Atualiza_Orcamentos_Produto(
        codigo, validacao.custoAnterior, precoAntes,
        [](const QString& texto, const QString& titulo) { return ExibeMsg(texto, titulo, MsgPergunta) == RespSim; },
        &erro);
    if (!erro.isEmpty()) {
        ExibeMsg(erro, kTituloErroOrcamento, MsgErro);
        return Desfecho::recusado(oQue + QStringLiteral(" gravado, orçamentos não atualizados: ") + erro);
    }
    return Desfecho::feito(
        oQue + (orcamentos ? QStringLiteral(" gravado, orçamentos atualizados") : QStringLiteral(" gravado")));
}

// The express register (F2 on the products' look-up): a product or a service in a few fields, its code the one the
// screen proposes, its NCM the last note's (else typed, a product's of the shop), its price typed; "Gravar". Told the
// code was taken meanwhile, the user takes a new one, as the screen offers.
Desfecho gravarProdutoExpresso(ContextoPasso& c)
{
    ProdutoExpresso p;
    p.servico = c.moeda(20);
    p.nome = QStringLiteral("%1 EXPRESSO %2")
                 .arg(p.servico ? QStringLiteral("SERVIÇO") : QStringLiteral("PRODUTO"))
                 .arg(c.sortear(1, 999999));
    p.codigo = Proximo_Codigo_Produto();
    p.unidade = QStringLiteral("UN");
    p.precoVenda = Decimal::fromUnidades(c.sortear(100, 50000), 2);
    p.ncm = Busca_Ultimo_NCM(sessao().iCodigoFilial);
    if (p.ncm.isEmpty())
        p.ncm = Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 CODIGO_MERCOSUL FROM PRODUTOS WHERE TIPO = 'P' AND "
                                                  "COALESCE(CODIGO_MERCOSUL, '') <> '' ORDER BY CODIGO"))
                    .toString()
                    .trimmed();
    const TributacaoExpresso tributacao = Tributacao_Padrao_Expresso(p.servico);
    p.cst = tributacao.cst;
    p.csosn = tributacao.csosn;
    p.cfopDentro = tributacao.cfopDentro;
    p.cfopFora = tributacao.cfopFora;
    c.encontro();
    std::optional<ChecagemExpresso> recusa = Valida_Produto_Expresso(p);
    if (recusa && recusa->recusa == RecusaExpresso::CodigoExistente
        && ExibeMsg(recusa->aviso.texto, recusa->aviso.titulo, MsgPergunta) == RespSim) {
        p.codigo = Proximo_Codigo_Produto();
        recusa = Valida_Produto_Expresso(p);
    }
    const QString oQue = QStringLiteral("%1 código %2").arg(p.nome, p.codigo);
    if (recusa) {
        if (recusa->recusa != RecusaExpresso::CodigoExistente)
            ExibeMsg(recusa->aviso.texto, recusa->aviso.titulo, MsgInformacao);
        return Desfecho::recusado(oQue + QStringLiteral(" não gravado: ") + recusa->aviso.texto);
    }
    if (const QString erro = Grava_Produto_Expresso(p); !erro.isEmpty()) {
        ExibeMsg(erro, kTituloErroExpresso, MsgErro);
        return Desfecho::recusado(oQue + QStringLiteral(" não gravado: ") + erro);
    }
    ExibeMsg(Mensagem_Produto_Expresso_Gravado(p.nome), kTituloExpresso, MsgInformacao);
    return Desfecho::feito(oQue + QStringLiteral(" gravado"));
}

// The rights editor, by the manager: a cashier chosen, one right of the reports' tab ticked or unticked (the rights
// the walk's roads need stay as they are), "OK".
Desfecho editarAcessos(ContextoPasso& c)
{
    QList<int> caixas = operadoresDoPasseio();
    caixas.removeAll(kPrincipal);
    if (caixas.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("nenhum usuário além do gerente"));
    const int usuario = c.escolher(caixas);
    c.marcarAlvo(QStringLiteral("usuario"), usuario);
    QList<ListaAcessos> listas = Gera_Acessos();
    Carrega_Acessos(listas, usuario);
    QList<ItemAcesso*> relatorios;
    for (ListaAcessos& lista : listas) {
        if (lista.aba.startsWith(QStringLiteral("Relatórios")))
            for (ItemAcesso& item : lista.itens)
                relatorios << &item;
    }
    if (relatorios.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("nenhum acesso de relatório no editor"));
    ItemAcesso* item = c.escolher(relatorios);
    item->marcado = !item->marcado;
    const QString oQue
        = QStringLiteral("acesso %1 %2 ao usuário %3")
              .arg(Codigo_Do_Item(item->texto), item->marcado ? QStringLiteral("dado") : QStringLiteral("tirado"))
              .arg(usuario);
    c.encontro();
    return respostaDaTela(
        c, Confirma_Acessos(usuario, Status_Usuario(usuario), listas), oQue, QStringLiteral("gravado"));
}

} // namespace

QList<Estrada> estradasDeCadastros()
{
    return { { QStringLiteral("produto.gravar"), 1, gravarProduto },
        { QStringLiteral("produto.expresso"), 1, gravarProdutoExpresso },
        { QStringLiteral("acessos.editar"), 1, editarAcessos, { kPrincipal } } };
}

} // namespace pellurix::passeio
