/*
 * Composes an order as a ticket 40 columns wide and sends it to the printer or the preview.
 * Imprime_Comanda_ModoTexto() runs the steps in order: load the order and check the re-print
 * right, gather settings and payments, compose the lines and totals, ask the user if the totals
 * disagree, lay the lines on one page, output it and mark the order as printed. Any step that
 * refuses ends the run before the mark. The action and the layout file come from the shared
 * impressaoCorrente(), which has to be filled in before the call.
 */
#include "sales/consultation/impressao/ComandaPedido.h"

#include "sales/consultation/impressao/PedidoImpressao.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// The widths depend on each other. A totals half is a caption of 10 plus money in 9, so 19; the
// right half starts at column 22 and ends at 22 + 19 - 1 = 40. Changing one figure means checking
// the others and the fixed heading of the item table.
constexpr int kLargura = 40;
constexpr int kColunaDireita = 22;
constexpr int kColunaCodigo = 12;

QString tracos(const char* c)
{
    return Repete_Texto(QString::fromLatin1(c), kLargura);
}

LinhaComanda simples(const QString& texto)
{
    return LinhaComanda { texto, {}, false };
}

LinhaComanda dupla(const QString& esquerda, const QString& direita)
{
    return LinhaComanda { esquerda, direita, true };
}

// Money on the roll: the money mask, right-aligned in 9.
QString dinheiro(const Decimal& valor, const QString& mascara)
{
    return Alinha_Direita(formatarComMascara(valor, mascara), 9);
}

// The number as a user reads it: no trailing zeros, decimal comma.
QString numeroSimples(const Decimal& valor)
{
    QString t = valor.normalizado().toString();
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// In a pizzeria the usual portions are written as fractions, each three characters wide, the width
// that other quantities are aligned to. This keeps the columns after the quantity in place.
QString quantidade(const Decimal& qtde, bool pizzaria)
{
    if (pizzaria) {
        if (qtde == Decimal(1))
            return QStringLiteral("1  ");
        if (qtde == Decimal::fromString(u"0.5"))
            return QStringLiteral("1/2");
        // A third has no exact decimal form, so a range is accepted: 0.33, 0.333 and 0.34 all
        // print as 1/3, while 0.35 prints as a number.
        if (qtde >= Decimal::fromString(u"0.33") && qtde <= Decimal::fromString(u"0.34"))
            return QStringLiteral("1/3");
        if (qtde == Decimal::fromString(u"0.25"))
            return QStringLiteral("1/4");
    }
    return Alinha_Direita(numeroSimples(qtde), 3);
}

// A value as the roll shows it, back as a number: what is summed is what is printed.
Decimal comoImpresso(const Decimal& valor)
{
    const QString texto = FormatNumAuto(QStringLiteral("MONET"), valor);
    // The thousands dots have to go before the comma becomes a dot: "1.234,50" turns into
    // "1234,50" and then "1234.50". In the other order the decimal separator would be removed too.
    // Text that does not parse falls back to the value as given.
    return Decimal::parse(QString(texto).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')))
        .value_or(valor);
}

QString doisDigitos(qsizetype posicao)
{
    // Keeps the item number two characters wide, so the product names line up: 7 becomes "07" and
    // 12 stays "12".
    const QString n = QString::number(posicao);
    return n.size() >= 2 ? n.left(2) : Completa_Zeros_Esquerda(n, 2);
}

QString clienteDaComanda(const PedidoImpressao& p)
{
    QString fantasia;
    // The trade name is added only when it says something new: not when it is empty, the generic
    // CONSUMIDOR or the same as the customer's name. Compoe_Comanda() relies on the opening
    // parenthesis to cut it off again for the signature.
    if (!p.nomeFantasia.isEmpty() && p.nomeFantasia != QLatin1String("CONSUMIDOR") && p.nomeFantasia != p.cliente)
        fantasia = QStringLiteral(" (") + p.nomeFantasia + QLatin1Char(')');
    return p.cliente.left(kLargura) + fantasia;
}

} // namespace

QString LinhaComanda::unida() const
{
    if (!temDireita)
        return texto;
    // Fills the gap so that the right part ends at column 40: two halves of 19 get 2 spaces
    // between them, which puts the right one at column 22, the same column the printed report
    // uses.
    return texto + Espacos_Entre(static_cast<int>(texto.size()), static_cast<int>(direita.size())) + direita;
}

// Gives a length to cut at, not an index: the space is included, and 0 means there is none. For
// "RUA DAS FLORES 10" with a limit of 10, the last space within "RUA DAS FL" is at index 7, so the
// result is 8; left(8) and mid(8) then split the text before "FLORES".
int Posicao_Ultimo_Espaco(const QString& texto, int limite)
{
    return static_cast<int>(texto.left(limite).lastIndexOf(QLatin1Char(' '))) + 1;
}

QString Espacos_Entre(int esquerda, int direita)
{
    // Parts that together exceed 40 would give a negative count, so they get no space at all.
    return QString(std::max(0, kLargura - esquerda - direita), QLatin1Char(' '));
}

ConteudoComanda Compoe_Comanda(const PedidoImpressao& p, const DadosComanda& d)
{
    ConteudoComanda c;
    QList<LinhaComanda>& l = c.linhas;
    // "NENHUM" is what Dados_Comanda() puts in when no service product is configured. This one
    // flag decides the heading, the captions, which charge is shown and whether the change line is
    // printed.
    const bool comServico = d.produtoServico != QLatin1String("NENHUM");
    // Both headings fill the 40 columns exactly; the second is 10 dashes, 19 characters of text
    // and 11 dashes.
    l << simples(comServico ? QStringLiteral("--FECHAMENTO MESA - SEM  EFEITO FISCAL--")
                            : Repete_Texto(QStringLiteral("-"), 10) + QStringLiteral(" SEM EFEITO FISCAL ")
                + Repete_Texto(QStringLiteral("-"), 11));
    // The name whole when the line has room for it; beside a telephone, its first 25 characters.
    const QString telefone = aparar(d.telefoneFilial);
    QString empresa = aparar(d.nomeFilial).left(telefone.isEmpty() ? kLargura : 25);
    if (!telefone.isEmpty())
        empresa += QStringLiteral(" - ") + telefone;
    if (!empresa.isEmpty())
        l << simples(Centraliza_Espacos(empresa, kLargura));
    l << simples(
        Centraliza_Espacos(aparar(p.numero) + QStringLiteral(" - ") + p.dataEmissao.toString(QStringLiteral("dd/MM/yy"))
                + QStringLiteral(" - ") + p.hora.toString(QStringLiteral("HH:mm")),
            kLargura));
    l << simples(QStringLiteral("Vend:") + p.nomeVendedor.left(25) + QStringLiteral(" | ")
        + Alinha_Esquerda(QStringLiteral("Entr:") + d.nomeEntregador.left(12), 17));
    l << simples(tracos("-"));

    const QString cliente = clienteDaComanda(p);
    const QString clienteAparado = aparar(cliente);
    if (!clienteAparado.isEmpty() && clienteAparado != QLatin1String("CONSUMIDOR")
        && clienteAparado != QLatin1String(","))
        l << simples(cliente);
    const QString endereco = p.endereco.left(50);
    const QString enderecoAparado = aparar(endereco);
    // A lone comma is an address with nothing on either side of it, and takes no line.
    if (enderecoAparado != QLatin1String(",")) {
        if (enderecoAparado.size() < 41) {
            l << simples(endereco);
        } else {
            // Only addresses of 41 to 50 characters get here. They are broken after the last space
            // within the first 40, so that no word is split.
            const int corte = Posicao_Ultimo_Espaco(endereco, kLargura);
            l << simples(endereco.left(corte)) << simples(endereco.mid(corte));
        }
    }
    const QString bairro = p.bairro.left(40) + QStringLiteral(", ") + p.cidade.left(37);
    // With both district and city empty, only the separator is left after trimming, and the line
    // is skipped.
    if (!aparar(bairro).isEmpty() && aparar(bairro) != QLatin1String(","))
        l << simples(bairro);
    const QString fones = (Alinha_Esquerda(p.estado, 2) + QLatin1Char(' ') + Alinha_Esquerda(p.fone1, 14)
        + QLatin1Char('/') + Alinha_Esquerda(p.fone2, 14))
                              .left(kLargura);
    if (aparar(fones) != QLatin1String("/"))
        l << simples(fones);
    if (!p.observ1.isEmpty())
        l << simples(p.observ1.left(kLargura));
    if (!p.observ2.isEmpty())
        l << simples(p.observ2.left(kLargura));
    l << simples(QStringLiteral("+======================================+"))
      << simples(QStringLiteral("|    Ordem   |  Descricao_do_Produto   |"))
      << simples(QStringLiteral("|  Cod.Prod  | Qtde | Vr.Unit |Tot.Item|"))
      << simples(QStringLiteral("+======================================+"));

    for (qsizetype i = 0; i < p.itens.size(); ++i) {
        const ItemPedidoImpressao& item = p.itens.at(i);
        // The service product is a charge rather than an item: its value goes to c.servico and
        // stays out of the product sum. Numbers come from the position in the order, so if it is
        // the second of three items the ticket shows 01 and 03.
        if (comServico && item.codigoProduto == d.produtoServico) {
            c.servico = item.valorTotal;
            continue;
        }
        const Decimal total = comoImpresso(item.valorTotal);
        c.produtos += total;
        l << simples(doisDigitos(i + 1) + QLatin1Char(' ') + item.nomeProduto.left(37));
        // The code whole, in the column the heading gives it ("Cod.Prod", 12); a longer one on a line of its own.
        const QString codigo = aparar(item.codigoProduto);
        // A longer code would push the quantity and the prices out of their columns. It gets its
        // own line, and the code column of the next line is left blank.
        if (codigo.size() > kColunaCodigo)
            l << simples(codigo);
        // The line adds up to the full width: code 12, space 1, quantity 3, " X " 3, unit price 9,
        // " = " 3 and total 9 make 40.
        l << simples(Alinha_Esquerda(codigo.size() > kColunaCodigo ? QString() : codigo, kColunaCodigo)
            + QLatin1Char(' ') + quantidade(item.qtde, d.pizzaria) + QStringLiteral(" X ")
            + dinheiro(item.valorUnitario, d.mascaraMoeda) + QStringLiteral(" = ") + dinheiro(total, d.mascaraMoeda));
    }
    l << simples(tracos("-"));
    c.descontos = p.totalDescontos;
    c.total = p.totalLiquido;
    l << dupla((comServico ? QStringLiteral("Tot.Cons.:") : QStringLiteral("Tot.Prod.:"))
            + dinheiro(c.produtos, d.mascaraMoeda),
        QStringLiteral("Desconto :") + dinheiro(c.descontos, d.mascaraMoeda));
    l << dupla(comServico ? QStringLiteral("Servi. R$:") + dinheiro(c.servico, d.mascaraMoeda)
                          : QStringLiteral("Taxa Entr:") + dinheiro(p.frete, d.mascaraMoeda),
        QStringLiteral("Acrescim.:") + dinheiro(p.acrescimo, d.mascaraMoeda));
    l << simples(QStringLiteral("Total....:") + dinheiro(p.totalLiquido, d.mascaraMoeda));

    // The amount to pay against items, charges and discounts; the surcharge counts only as a tolerance.
    // The charge is the one the roll shows: the waiter service, or the delivery fee without it (a delivery
    // fee left out of the check would make every delivered order look wrong).
    c.encargo = comServico ? c.servico : p.frete;
    // Take products 50.00, charge 5.00, discount 2.00 and surcharge 1.00: 53.00 without the
    // surcharge, 54.00 with it. A total of 53.00 or 54.00 gives no difference, and one in between
    // gives a negative figure, which passes the check. A total of 55.00 gives 2.00 and one of
    // 50.00 gives 3.00, both measured from 53.00.
    const Decimal semAcrescimo = c.produtos + c.encargo - c.descontos;
    const Decimal comAcrescimo = semAcrescimo + p.acrescimo;
    if (comAcrescimo < c.total)
        c.diferenca = c.total - semAcrescimo;
    else if (c.total < comAcrescimo)
        c.diferenca = semAcrescimo - c.total;

    if (!comServico) {
        // A single payment is shown as the amount handed over, which is the net total plus the
        // change: 47.00 with 3.00 of change prints 50.00. With no payment, or with several, the
        // left half stays empty.
        const QString unica = d.pagamentos.size() == 1 ? Alinha_Esquerda(d.pagamentos.first().abreviatura.left(9), 9)
                + QLatin1Char(':') + dinheiro(p.totalLiquido + p.troco, d.mascaraMoeda)
                                                       : QString();
        l << dupla(unica, QStringLiteral("Troco ...:") + dinheiro(p.troco, d.mascaraMoeda));
    }
    if (d.pagamentos.size() > 1) {
        // Several payments go two to a line, so with three of them the last stands alone. The
        // right half is used only for a payment that has a plan code.
        for (qsizetype i = 0; i < d.pagamentos.size(); i += 2) {
            const PagamentoComanda& a = d.pagamentos.at(i);
            const QString esquerda
                = Alinha_Esquerda(a.abreviatura.left(9), 9) + QLatin1Char(':') + dinheiro(a.valor, d.mascaraMoeda);
            if (i + 1 < d.pagamentos.size() && d.pagamentos.at(i + 1).temPlano) {
                const PagamentoComanda& b = d.pagamentos.at(i + 1);
                l << dupla(esquerda,
                    Alinha_Esquerda(b.abreviatura.left(9), 9) + QLatin1Char(':') + dinheiro(b.valor, d.mascaraMoeda));
            } else {
                l << simples(esquerda);
            }
        }
        l << simples({});
    }
    l << simples(tracos("-"));
    if (d.assinatura) {
        // The name under the signature line is cut at the first parenthesis, which drops the trade
        // name that clienteDaComanda() added.
        const qsizetype parentese = cliente.indexOf(QLatin1Char('('));
        l << simples({}) << simples(tracos("_"))
          << simples(Centraliza_Espacos(parentese >= 0 ? cliente.left(parentese) : cliente, kLargura));
    }
    for (const QString& rodape : d.rodape) {
        const QString texto = aparar(rodape.left(kLargura));
        // Footer settings left blank take no line, so the ten that are read do not lengthen the
        // ticket unless they are filled in.
        if (!texto.isEmpty())
            l << simples(Centraliza_Espacos(texto, kLargura));
    }
    return c;
}

// Returns true when printing may go on. Differences of up to 0.02, negative ones included, pass
// without a question; above that only an explicit yes continues.
bool Confere_Total_Comanda(const ConteudoComanda& c)
{
    if (c.diferenca <= Decimal::fromString(u"0.02"))
        return true;
    const auto valor = [](const Decimal& v) {
        return Completa_Esquerda(QStringLiteral("."), formatarComMascara(v, QStringLiteral("###0.00")), 10);
    };
    const QString texto
        = QStringLiteral("Você terá que alterar(editar) este documento e re-gravar, pois o cálculo do valor "
                         "\"Total a pagar\" não bate. Diferença = R$")
        + formatarComMascara(c.diferenca, QStringLiteral("###0.00")) + QLatin1Char('|')
        + QStringLiteral("Deseja continuar assim mesmo (com este erro) ?||")
        + QStringLiteral("> \"Tot. Produtos\" OU \"Tot. Consumo\" : ") + valor(c.produtos) + QLatin1Char('|')
        + QStringLiteral("> \"Taxa Entrega\"  OU \"Serviço R$\" ..: ") + valor(c.encargo) + QLatin1Char('|')
        + QStringLiteral("> \"Descon:\" ........................: ") + valor(c.descontos) + QLatin1Char('|')
        + QStringLiteral("> \"Total\" ..........................: ") + valor(c.total) + QLatin1Char('|')
        + QStringLiteral("#*DEFAULT=NAO*#");
    return ExibeMsg(texto, QStringLiteral("ERRO: TOTAL A PAGAR INCORRETO"), MsgPergunta) == RespSim;
}

RelatorioTexto Relatorio_Comanda_Texto(const ConteudoComanda& conteudo, int linhasApos, int copias)
{
    ConfiguracaoTexto config;
    config.colunas = kLargura;
    config.linhasPorPolegada = 8;
    config.fontePadrao = TamanhoPadrao::S10cpp;
    config.copias = std::max(1, copias);
    // With 30 lines and 5 to feed, usadas is 30 + 5 + 2 = 37 and the page has 38 lines. After the
    // loop linha is 31, so the closing dot lands on 31 + 5 + 1 = 37, inside the page. The sum here
    // and the position of the dot have to change together, or the dot could fall outside the
    // single page.
    const int usadas = static_cast<int>(conteudo.linhas.size()) + (linhasApos > 0 ? linhasApos + 2 : 0);
    config.linhasPorPagina = usadas + 1; // one page for the whole ticket
    RelatorioTexto r(config);
    r.titulo = QStringLiteral("Pedido");
    r.abrir();
    int linha = 1;
    const FonteTexto normal = FonteTexto::doTamanho(TamanhoFonte::Normal);
    for (const LinhaComanda& l : conteudo.linhas) {
        // An empty text prints nothing but still advances the line, which is how the blank lines
        // of the ticket are kept.
        if (!l.texto.isEmpty())
            r.imprimir(linha, 1, l.texto, normal);
        if (l.temDireita && !l.direita.isEmpty())
            r.imprimir(linha, kColunaDireita, l.direita, normal);
        ++linha;
    }
    // The dot gives the blank lines before it something printed to end on. With no lines to feed
    // it is left out.
    if (linhasApos > 0)
        r.imprimir(linha + linhasApos + 1, 1, QStringLiteral("."), normal);
    r.fechar();
    return r;
}

// Returns nothing when the order cannot be loaded or its re-print is refused. The optional flag
// tells the caller that the preview may be shown but not printed from.
std::optional<PedidoImpressao> Prepara_Comanda(int chave, bool* previaSemImpressao)
{
    const ImpressaoCorrente& corrente = impressaoCorrente();
    std::optional<PedidoImpressao> pedido
        = Carrega_Pedido(Identifica_Documento_Chave(chave), corrente.sArquivoLayoutImpressao);
    if (!pedido)
        return std::nullopt;
    const QString acao = aparar(corrente.sAcaoImpressao);
    const QString direito = QStringLiteral("PED_RE-IMP");
    // Only an order already marked as printed, with the action to print and a user without the
    // right, gets the message. The second access check then has the last word.
    if (pedido->impresso == QLatin1String("S") && acao == QLatin1String("IMPRIMIR")
        && !Verifica_Acesso(direito, false)) {
        ExibeMsg(QStringLiteral("Este pedido já foi impresso"), QStringLiteral("RE-IMPRESSÃO"), MsgInformacao);
        if (!Verifica_Acesso(direito, true))
            return std::nullopt;
    }
    // This does not look at whether the order was printed before: without the right, any preview
    // is locked.
    const bool semImpressao = acao == QLatin1String("VISUALIZAR") && !Verifica_Acesso(direito, false);
    if (previaSemImpressao)
        *previaSemImpressao = semImpressao;
    if (semImpressao)
        ExibeMsg(
            QStringLiteral("Como você não tem acesso para re-imprimir pedido, |então será desabilitado alguns botões "
                           "do visualizador. |tais botões permitiria imprimir quantas cópias quizer."),
            QStringLiteral("VISUALIZAR PEDIDO"), MsgInformacao);
    return pedido;
}

DadosComanda Dados_Comanda(const PedidoImpressao& p)
{
    DadosComanda d;
    d.produtoServico = aparar(Le_Config(QStringLiteral("TXT"), QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON")));
    // An empty code has to be replaced here, because Compoe_Comanda() recognises the absence of a
    // service product by this word alone.
    if (d.produtoServico.isEmpty())
        d.produtoServico = QStringLiteral("NENHUM");
    d.pizzaria = Le_Config(QStringLiteral("TXT"), QStringLiteral("PEDIDO-RAMO_PIZZARIA")) == QLatin1String("S");
    // The branch the order belongs to, by the name its register gives it (one fixed fantasy name named every
    // branch's bill alike).
    const int filial = p.filial > 0 ? p.filial : sessao().iCodigoFilial;
    d.nomeFilial = Nome_Filial(filial);
    d.telefoneFilial = Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QStringLiteral("EMPRESA-TELEFONE1"), QString::number(filial), false);
    if (!aparar(p.entregador).isEmpty())
        d.nomeEntregador = MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), aparar(p.entregador), QStringLiteral("NOME"));
    d.mascaraMoeda = Mascara_Moeda();
    // The LEFT JOIN keeps a payment whose plan is not registered, with an empty abbreviation.
    // temPlano comes from the code on the payment row itself, not from the plan register. The
    // order of the rows decides which payments share a line of the ticket.
    QSqlQuery planos = Executa_Select(QStringLiteral("SELECT P.ABREVIATURA, V.VALOR, V.CODIGO_PLANO FROM VEN_PLANO V "
                                                     "LEFT JOIN PLANOS_PG P ON P.CODIGO_PLANO = V.CODIGO_PLANO WHERE "
                                                     "V.CHAVE_TABELA = ? ORDER BY V.ORDEM"),
        { p.chave });
    while (planos.next())
        d.pagamentos << PagamentoComanda { planos.value(0).toString(), decimalDoCampo(planos, 1),
            !planos.value(2).isNull() };
    // Only the existence of a row matters: one payment of these natures is enough for the ticket
    // to get a signature line.
    QSqlQuery credito
        = Executa_Select(QStringLiteral("SELECT FIRST 1 VP.ORDEM FROM VEN_PLANO VP JOIN PLANOS_PG PP ON "
                                        "PP.CODIGO_PLANO = VP.CODIGO_PLANO WHERE VP.CHAVE_TABELA = ? AND "
                                        "PP.NATUREZA IN ('BOLETO', 'PROMISSORIA', 'CARNE', 'ACUMULATIVO')"),
            { p.chave });
    d.assinatura = credito.next();
    // The number is padded to two digits to form the setting's name, from 01 to 10.
    for (int n = 1; n <= 10; ++n)
        d.rodape << Le_Config_Silencioso(
            QStringLiteral("TXT"), QStringLiteral("PEDIDO-RODAPE%1_PEDBOBINA").arg(n, 2, 10, QLatin1Char('0')), false);
    return d;
}

void Marca_Pedido_Impresso(int chave)
{
    try {
        // The mark has a unit of work of its own, and commit() comes after the update, so an
        // update that throws is never committed.
        UnidadeDeTrabalho unidade(QStringLiteral("MARCAR PEDIDO IMPRESSO"));
        AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("IMPRESSO"), QStringLiteral("S"),
            Condicao(QStringLiteral(" where CHAVE_TABELA = ?"), { chave }), unidade);
        unidade.commit();
    } catch (const std::exception&) {
        // Not marking only lets the next print pass without the re-print right; the print itself is done.
    }
}

// Each early return leaves the order unmarked: it could not be prepared, the user declined to go
// on with a total that does not match, or the print did not succeed.
void Imprime_Comanda_ModoTexto(int chave, int copias)
{
    bool previaSemImpressao = false;
    const std::optional<PedidoImpressao> pedido = Prepara_Comanda(chave, &previaSemImpressao);
    if (!pedido)
        return;
    const ConteudoComanda conteudo = Compoe_Comanda(*pedido, Dados_Comanda(*pedido));
    if (!Confere_Total_Comanda(conteudo))
        return;
    const int linhasApos = static_cast<int>(
        Converte_Texto_Inteiro(Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-LinhasAposPedBobina"))));
    RelatorioTexto relatorio = Relatorio_Comanda_Texto(conteudo, linhasApos, copias);
    relatorio.impressora = Retorna_Impressora_Matricial();
    // The lock has to be on the report before it is handed to the preview, as it is what carries
    // the missing re-print right there.
    relatorio.impressaoBloqueada = previaSemImpressao;
    // A preview gives back no result to test, so it goes on to the mark below; a print does so
    // only when it reports success.
    if (aparar(impressaoCorrente().sAcaoImpressao) == QLatin1String("VISUALIZAR"))
        saidaRelatorioTexto().visualizar(relatorio);
    else if (!saidaRelatorioTexto().imprimir(relatorio))
        return;
    Marca_Pedido_Impresso(chave);
}

} // namespace pellurix
