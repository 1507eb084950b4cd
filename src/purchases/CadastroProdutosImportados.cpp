/*
 * Registers as products the items of an imported invoice that have no internal code yet. Rows are
 * built from the items with suggested fiscal codes, unit and cost, then validated, then registered
 * one by one; registration does not run the validation itself. Each product is written in its own
 * unit of work together with its taxes and price, so a failed row leaves nothing behind and the
 * next can go on. CFOPs and prices travel as text with a decimal comma and become numbers for
 * queries, checks and writes. The resulting codes go back to the import, which reconciles its
 * items with them.
 */
#include "purchases/CadastroProdutosImportados.h"

#include "platform/Relogio.h"
#include "purchases/CadastroUnicoImportacao.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Decimal.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/produtos/InsercaoNCM.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace pellurix::compras {

namespace {

const QString kTituloErroCadastro = QStringLiteral("Erro no cadastro de Produtos");

// "1.234,56" or "5,102" as a number; nothing when it is not one.
std::optional<Decimal> numeroDoTexto(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Dots are dropped as thousands separators before the comma becomes the decimal point; in the
    // other order the decimal point would be dropped too. "1.234,56" becomes "1234,56" and then
    // "1234.56". A text with a dot for decimals therefore reads as a whole number: "12.50" gives
    // 1250.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t);
}

// For values that are written or calculated whatever the text holds: empty or unreadable text
// counts as zero. Where the difference matters, as in Preco_Cadastro_Valido, numeroDoTexto is used
// directly.
Decimal numeroOuZero(const QString& texto)
{
    return numeroDoTexto(texto).value_or(Decimal(0));
}

// A CFOP typed "5,102", "5.102" or "5102" as NAT_OPER keeps it (5.102).
std::optional<Decimal> cfopNumero(const QString& cfop)
{
    QString t = cfop.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only a bare four-character code gets the point, after its first digit: "5102" becomes
    // "5.102". Here a dot is the decimal point, unlike in numeroDoTexto, which would turn "5.102"
    // into 5102.
    if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.')) && t.size() == 4)
        t.insert(1, QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t);
}

// A null or zero column means there is no related CFOP and gives an empty text, so that callers
// test for emptiness only. Other values come out in the comma form of Texto_CFOP, which
// Monta_Linhas_Cadastro compares with its own list.
QString cfopDoCampo(const QSqlQuery& q, int coluna)
{
    if (q.value(coluna).isNull())
        return {};
    const Decimal d = decimalDoCampo(q, coluna);
    return d == Decimal(0) ? QString() : Texto_CFOP(d.toString(3));
}

// Leaves a trailing ", " after each number; Valida_Itens cuts those two characters off when it
// builds the summary.
void acrescentar(QString& lista, const QString& seq)
{
    lista += seq + QStringLiteral(", ");
}

} // namespace

// Only the setting "1" counts as Simples Nacional; an empty setting or another value selects the
// normal regime, and with it the CST list instead of the CSOSN one.
bool Regime_Simples_Nacional()
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_CRT"), false).trimmed()
        == QLatin1String("1");
}

// The wording and order of the entries matter to other code. Codigo_CST takes the first three
// characters as the code, and Monta_Linhas_Cadastro suggests the second entry for its first row
// (102 or 010) and finds the substitution entry by looking for the text "010". A new entry must
// start with a three-digit code and must not push another into second place by accident.
QStringList Lista_CST_CSOSN(bool simplesNacional)
{
    if (simplesNacional)
        return {
            QStringLiteral("101 - Tributada pelo Simples Nacional com permissão de crédito"),
            QStringLiteral("102 - Tributada pelo Simples Nacional sem permissão de crédito"),
            QStringLiteral("103 - Isenção do ICMS no Simples Nacional para faixa de receita bruta"),
            QStringLiteral("201 - Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por "
                           "substituição tributária"),
            QStringLiteral("202 - Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por "
                           "substituição tributária"),
            QStringLiteral(
                "203 - Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS "
                "por substituição tributária"),
            QStringLiteral("300 - Imune"),
            QStringLiteral("400 - Não tributada pelo Simples Nacional"),
            QStringLiteral(
                "500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação"),
            QStringLiteral("900 - Outros"),
        };
    return {
        QStringLiteral("000 - Tributada integralmente"),
        QStringLiteral("010 - Tributada e com cobrança do ICMS por subst. tributária"),
        QStringLiteral("020 - Com redução de base de cálculo"),
        QStringLiteral("030 - Isento ou não tributada e com cobrança do ICMS por subst. tributária"),
        QStringLiteral("040 - Isento"),
        QStringLiteral("041 - Não tributada"),
        QStringLiteral("050 - Com suspensão"),
        QStringLiteral("051 - Com Diferimento"),
        QStringLiteral("060 - ICMS cobrado anteriormente por subst. tributária"),
        QStringLiteral("070 - Com Redução de Base Cálculo e Cobrança do icms por subst. Tributária"),
        QStringLiteral("090 - Outras"),
    };
}

QString Codigo_CST(const QString& entrada)
{
    return entrada.left(3);
}

QStringList Carrega_Unidades()
{
    QStringList unidades;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT MEDIDA, NOME FROM MEDIDAS"));
    // The code is padded to five characters so that Codigo_Unidade can cut it back out of the
    // displayed text: "UN" is listed as "UN", three spaces, " - " and the name. A code has to fit
    // in those five characters to survive the round trip.
    while (q.next())
        unidades << textoDoCampo(q, 0).leftJustified(5, QLatin1Char(' ')) + QStringLiteral(" - ") + textoDoCampo(q, 1);
    return unidades;
}

QString Codigo_Unidade(const QString& entrada)
{
    return entrada.left(5).trimmed();
}

// Brings each accepted spelling to one form: "5102", "5.102" and "5,102" all give "5,102". Empty,
// unreadable and zero input give an empty text, so the result can be shown or compared directly.
QString Texto_CFOP(const QString& cfop)
{
    const std::optional<Decimal> n = cfopNumero(cfop);
    if (!n || *n == Decimal(0))
        return {};
    return n->toString(3).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Looks the CFOP up by its numeric value, so the spelling of the input does not matter. False
// covers both a text that is no number and a CFOP that is not in NAT_OPER, and in both cases the
// output argument is left untouched. True does not promise related codes: each of the three may
// still be empty.
bool Cfops_Relacionados(const QString& cfop, CfopsRelacionados& relacionados)
{
    const std::optional<Decimal> n = cfopNumero(cfop);
    if (!n)
        return false;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CFOP_RELACIONADO_DENTRO, CFOP_RELACIONADO_FORA, "
                                                "CFOP_RELACIONADO_EX FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
        { QVariant::fromValue(*n) });
    if (!q.next())
        return false;
    relacionados = { cfopDoCampo(q, 0), cfopDoCampo(q, 1), cfopDoCampo(q, 2) };
    return true;
}

bool CFOP_Cadastrado(const QString& cfop)
{
    CfopsRelacionados ignorados;
    return Cfops_Relacionados(cfop, ignorados);
}

// Empty both when the user leaves the search without confirming and when the chosen record has no
// usable CFOP, so a caller should keep its old value on an empty answer.
QString Consulta_CFOP()
{
    const QString campo = QStringLiteral("TabNat_OperConsCODIGO_NATUREZA");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NatOper"), {}, { campo } });
    return r.resultado == ResultadoOK ? Texto_CFOP(r.campos.value(campo).toString()) : QString();
}

// Opens the product search on the page with index 1 and shows there the description from the
// invoice, for the user to compare. An empty answer means that nothing was confirmed.
QString Consulta_Produto_Base(const QString& descricaoImportada)
{
    const QString campo = QStringLiteral("TabProdutosConsCODIGO");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Produtos_PC"),
        { { QStringLiteral("PageControl.ActivePageIndex"), 1 },
            { QStringLiteral("LBProdutoImportado.Caption"), descricaoImportada } },
        { campo } });
    return r.resultado == ResultadoOK ? r.campos.value(campo).toString().trimmed() : QString();
}

QString Nome_Produto(const QString& codigo)
{
    return MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
}

QList<LinhaCadastroProduto> Monta_Linhas_Cadastro(const QList<ItemNFeImportada>& itens, bool simplesNacional)
{
    const QStringList csts = Lista_CST_CSOSN(simplesNacional);
    const QStringList unidades = Carrega_Unidades();
    static const QStringList kCfopsSubstituicao { QStringLiteral("5,101"), QStringLiteral("5,401"),
        QStringLiteral("5,403"), QStringLiteral("5,405") };
    QList<LinhaCadastroProduto> linhas;
    for (const ItemNFeImportada& item : itens) {
        // An item that already has an internal code needs no registration. Rows and items
        // therefore do not share positions, and the item number kept in seq is what leads back to
        // the invoice item.
        if (!item.codigoInterno.trimmed().isEmpty())
            continue;
        LinhaCadastroProduto l;
        l.seq = QString::number(item.item);
        l.codigoBarras = item.codigoBarra;
        l.nome = item.nomeProduto;
        l.ncm = item.ncm;
        l.unidadeXml = item.unidade;
        l.codigo = item.codigoFornecedor;
        CfopsRelacionados rel;
        // The supplier's CFOP is not copied: the row gets the codes NAT_OPER relates to it. When
        // it is not registered there, both fields stay blank and Valida_Itens rejects the row
        // until they are filled in.
        if (Cfops_Relacionados(item.cfop, rel)) {
            l.cfopInterno = rel.dentro;
            l.cfopExterno = rel.fora;
        }
        // Only the first row built gets a suggestion, the second entry of the list; later rows
        // start blank, so that the user has to choose. The check is on the rows built so far, not
        // on the item number, because leading items may have been skipped.
        l.cst = linhas.isEmpty() ? csts.value(1) : QString();
        // Outside Simples Nacional these internal CFOPs replace the suggestion, on any row, with
        // the 010 entry. The comparison is by text, so the list must keep the comma form that
        // cfopDoCampo produces.
        if (!simplesNacional && kCfopsSubstituicao.contains(l.cfopInterno)) {
            for (const QString& e : csts)
                if (e.contains(QLatin1String("010"))) {
                    l.cst = e;
                    break;
                }
        }
        // The cost is rounded half up to cents before it is shown, and it is this text that is
        // later validated and stored: a unit value of "10,125" is registered as 10.13.
        l.precoCusto = formatarComMascara(
            numeroOuZero(item.valorUnitario).arredondado(2, Arredondamento::MeioParaCima), QStringLiteral(",##0.00"));
        // The invoice's unit is accepted only when it equals a registered code exactly, capitals
        // included. With no match the unit is not filled in, while unidadeXml still holds what the
        // invoice said.
        for (const QString& u : unidades)
            if (Codigo_Unidade(u) == item.unidade) {
                l.unidade = Codigo_Unidade(u);
                break;
            }
        linhas << l;
    }
    return linhas;
}

// Gives the first character outside the permitted set, or a null QChar when there is none, which
// Codigo_Produto_Valido takes as valid. The text is trimmed and upper-cased first, as it is on
// registration, so lower-case letters are judged by their capitals. An empty code has no invalid
// character and passes.
QChar Caractere_Invalido_Codigo(const QString& codigo)
{
    for (const QChar c : codigo.trimmed().toUpper())
        if (!kCaracteresCodigoProduto.contains(c))
            return c;
    return {};
}

bool Codigo_Produto_Valido(const QString& codigo)
{
    return Caractere_Invalido_Codigo(codigo).isNull();
}

// Only builds the text of the question. It quotes the same character set that
// Caractere_Invalido_Codigo checks against, so the list the user reads and the rule applied stay
// the same.
QString Pergunta_Codigo_Invalido(QChar caractere)
{
    return QStringLiteral("Percebo o caractere não recomendável \"") + caractere
        + QStringLiteral(
            "\" no campo CÓDIGO DO PRODUTO. |Ao utilizar caracteres não recomendáveis na composição do "
            "seu CÓDIGO DO PRODUTO a Receita(SEFAZ) pode não aceitá-lo ao tentar enviar uma NF-e/NFC-e. |Não "
            "será possível prosseguir com o cadastro enquanto o CÓDIGO DO PRODUTO não for corrigido.|Abaixo "
            "segue a lista de caracteres possíveis para compor o CÓDIGO DO PRODUTO |")
        + kCaracteresCodigoProduto
        + QStringLiteral(
            "||#*DEFAULT=SIM*#Deseja que sistema gerencie um código válido para este produto no momento da "
            "gravação no mesmo?");
}

QString Preco_Com_Lucro(const QString& custo, const QString& percentual)
{
    const Decimal c = numeroOuZero(custo);
    if (c == Decimal(0))
        return QStringLiteral("0,00");
    const Decimal p = numeroOuZero(percentual);
    // The percentage is added to the cost, not taken as a margin on the sale price. The profit
    // keeps six decimals and only the sum is rounded to cents: 9,99 with 33,3 gives 3.32667, then
    // 13.31667, shown as "13,32". An empty percentage counts as zero and returns the cost.
    const Decimal venda = (c + (c * p).dividido(Decimal(100), 6, Arredondamento::MeioParaCima))
                              .arredondado(2, Arredondamento::MeioParaCima);
    return formatarComMascara(venda, QStringLiteral("#,##0.00"));
}

// Accepts 0 up to 999999.99, both included. An empty or unreadable text is invalid, unlike "0,00",
// so a sale price nobody has filled in stops the row.
bool Preco_Cadastro_Valido(const QString& preco)
{
    const std::optional<Decimal> n = numeroDoTexto(preco);
    return n && *n >= Decimal(0) && *n <= Decimal::fromUnidades(99999999, 2);
}

// Runs in a unit of work of its own, apart from the product's: once committed, the NCM stays even
// if the product is never registered. A silent abort returns false without a message, and other
// errors are shown. The unit is declared inside the try, so it has already ended when a handler
// opens its message box.
bool Cadastra_NCM_Importacao(const QString& ncm, const QString& descricao)
{
    try {
        UnidadeDeTrabalho t(
            QStringLiteral("CADASTRANDO NCM: ") + ncm + QStringLiteral(" NA TELA DE CADASTRO DE PRODUTOS AUTOMATICO"));
        // Registered by another workstation since the check found it missing, it is there for the item all the same.
        Insere_NCM(ncm.trimmed(), descricao.trimmed().toUpper(), QStringLiteral("INCLUIU NCM NR ") + ncm.trimmed(), t);
        t.commit(
            QStringLiteral("CADASTROU NCM: ") + ncm + QStringLiteral(" PELA TELA DE CADASTRO DE PRODUTOS AUTOMATICO"));
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& e) {
        ExibeMsg(textoDoErro(e) + QStringLiteral("|A Transação será cancelada"), QStringLiteral("CADASTRAR NCM"),
            MsgErro, 16);
        return false;
    }
}

// Checks the rows not yet registered and collects every failure instead of stopping at the first:
// log lines in detail, item numbers grouped by field in resumo, and the first failing row and
// field apart. It is not read-only, since a missing NCM can be registered here with the user's
// consent. With no failure resumo stays empty and linhaFalha is not set.
ValidacaoCadastro Valida_Itens(const QList<LinhaCadastroProduto>& linhas, bool)
{
    ValidacaoCadastro v;
    struct Grupo {
        QString rotulo;
        QString itens;
    };
    // In the order the summary lists them.
    Grupo unidades { QStringLiteral("- Unidades de Medida, Itens: "), {} };
    Grupo cfopInter { QStringLiteral("- CFOP Inter. Itens: "), {} };
    Grupo cfopExter { QStringLiteral("- CFOP Exter. Itens: "), {} };
    Grupo ncm { QStringLiteral("- NCM, Itens: "), {} };
    Grupo cst { QStringLiteral("- CST/CSOSN, Itens: "), {} };
    Grupo codigo { QStringLiteral("- Código do Produto, Itens: "), {} };
    Grupo barras { QStringLiteral("- Código do Barras, Itens: "), {} };
    Grupo custo { QStringLiteral("- Preço de Custo, Itens: "), {} };
    Grupo venda { QStringLiteral("- Preço de Venda, Itens: "), {} };

    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaCadastroProduto& l = linhas[i];
        if (l.cadastrada)
            continue;
        // Records one failure in all places at once. A null texto adds the item to the summary
        // without a log line. The row and field are stored only while linhaFalha is negative, so
        // they keep pointing at the first failure, in row order and then in the order of the
        // checks below.
        const auto falha = [&](Grupo& g, const QString& campo, const QString& detalhe, const QString& texto) {
            if (!texto.isNull())
                v.log << QStringLiteral("[ERRO] - Item ") + l.seq + QStringLiteral(" - ") + detalhe + texto;
            acrescentar(g.itens, l.seq);
            if (v.linhaFalha < 0) {
                v.linhaFalha = i;
                v.campoFalha = campo;
            }
        };
        // A missing base product is only a warning: it goes to the log but not to the summary, and
        // does not fail the row. Cadastra_Todos asks about it before registering.
        if (l.referencia.trimmed().isEmpty())
            v.log << QStringLiteral("[AVISO] - Item ") + l.seq + QStringLiteral(" - ") + l.nome
                    + QStringLiteral(": Produto base não foi selecionado");
        if (l.unidade.trimmed().isEmpty())
            falha(unidades, QStringLiteral("unidade"), l.nome, QStringLiteral(": Falta informar a UNIDADE DE MEDIDA"));
        if (l.cfopInterno.trimmed().isEmpty())
            falha(cfopInter, QStringLiteral("cfopInterno"), l.nome,
                QStringLiteral(": Falta informar o CFOP para operações dentro do estado"));
        else if (!CFOP_Cadastrado(l.cfopInterno))
            falha(cfopInter, QStringLiteral("cfopInterno"), l.nome,
                QStringLiteral(": O CFOP para operações dentro do estado não está cadastrado no sistema"));
        if (l.cfopExterno.trimmed().isEmpty())
            falha(cfopExter, QStringLiteral("cfopExterno"), l.nome,
                QStringLiteral(": Falta informar o CFOP para operações interestaduais"));
        else if (!CFOP_Cadastrado(l.cfopExterno))
            falha(cfopExter, QStringLiteral("cfopExterno"), l.nome,
                QStringLiteral(": O CFOP para operações interestaduais não está cadastrado no sistema"));
        const QString codigoNcm = l.ncm.trimmed();
        if (codigoNcm.isEmpty()) {
            falha(ncm, QStringLiteral("ncm"), l.nome, QStringLiteral(": Falta informar o NCM"));
        } else if (MostraCampo_Txt(
                       QStringLiteral("NCM"), QStringLiteral("COD_NCM"), codigoNcm, QStringLiteral("COD_NCM"))
                       .isEmpty()) {
            // The question is put for each row whose NCM is missing. After a yes, later rows with
            // the same NCM find it registered; after a no, they ask again. A refusal or a failed
            // insert counts as a failure without a log line.
            const bool cadastrar = ExibeMsg(QStringLiteral("O NCM ") + codigoNcm
                                           + QStringLiteral(" não está cadastrado no sistema. Deseja cadastrar agora?"),
                                       QStringLiteral("Cadastrar NCM"), MsgPergunta, 16)
                == RespSim;
            if (!cadastrar || !Cadastra_NCM_Importacao(codigoNcm, l.nome))
                falha(ncm, QStringLiteral("ncm"), l.nome, QString());
        }
        if (l.cst.trimmed().isEmpty())
            falha(cst, QStringLiteral("cst"), l.nome, QStringLiteral(": Falta informar a CST/CSOSN"));
        const QString cod = l.codigo.trimmed().toUpper();
        // An empty code is no failure, because Cadastra_Todos draws one for the row. A filled one
        // must be free and made of permitted characters; the two tests are exclusive, so an item
        // appears only once in this group.
        if (!cod.isEmpty()) {
            if (!MostraCampo_Txt(
                    QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO_PRODUTO"), cod, QStringLiteral("CODIGO"))
                     .isEmpty())
                falha(codigo, QStringLiteral("codigo"), l.nome,
                    QStringLiteral(": O Código do Produto informado já está cadastrado."));
            else if (!Codigo_Produto_Valido(cod))
                falha(codigo, QStringLiteral("codigo"), l.nome,
                    QStringLiteral(
                        ": O Código do Produto informado não é válido. Remova caracteres especiais e prossiga "
                        "no cadastro."));
        }
        const QString barra = l.codigoBarras.trimmed();
        if (!barra.isEmpty()) {
            // By equality: a barcode is a value, never a pattern.
            QSqlQuery q = Executa_Select(
                QStringLiteral("SELECT CODIGO, NOME FROM PRODUTOS WHERE CODIGO_BARRA = ? ORDER BY CODIGO"), { barra });
            // All products that hold the barcode are listed, not just the first, so that the user
            // can see which ones clash. Only stored products are searched here; Cadastra_Item
            // looks again when it registers the row.
            QString repetidos;
            while (q.next())
                repetidos += QStringLiteral("\nCÓDIGO BARRAS REPETIDO: ") + textoDoCampo(q, 0) + QStringLiteral(" - ")
                    + textoDoCampo(q, 1);
            if (!repetidos.isEmpty())
                falha(barras, QStringLiteral("codigoBarras"), barra,
                    QStringLiteral(": O Código de Barras informado já está cadastrado nos produtos abaixo:\n")
                        + repetidos);
        }
        if (!Preco_Cadastro_Valido(l.precoCusto))
            falha(custo, QStringLiteral("precoCusto"), l.precoCusto,
                QStringLiteral(": O Preço de Custo informado não é válido."));
        if (!Preco_Cadastro_Valido(l.precoVenda))
            falha(venda, QStringLiteral("precoVenda"), l.precoVenda,
                QStringLiteral(": O Preço de Venda informado não é válido."));
    }
    // The order of this list is the order of the summary, whatever order the failures came in.
    // Items "1, 3, " under NCM become "- NCM, Itens: 1, 3|", and groups without failures are left
    // out.
    for (Grupo* g : { &unidades, &cfopInter, &cfopExter, &ncm, &cst, &codigo, &barras, &custo, &venda }) {
        if (g->itens.isEmpty())
            continue;
        g->itens.chop(2);
        v.resumo += g->rotulo + g->itens + QLatin1Char('|');
    }
    return v;
}

QString Mensagem_Validacao(const ValidacaoCadastro& validacao)
{
    return QStringLiteral("O formulário de cadastro de produtos não passou na validação pois os seguintes campos (em "
                          "algumas linhas) estão sem preechimento ou com informações inválidas: |")
        + validacao.resumo + QStringLiteral("||OBS: Veja mais detalhes no log abaixo.");
}

// An empty result has already been explained to the user here, so callers just skip the row, as
// Cadastra_Todos does.
QString Gera_Codigo_Produto()
{
    const QString codigo = Proximo_Codigo_Produto();
    if (codigo.isEmpty())
        ExibeMsg(Mensagem_Generator_Produto_Invalido(), QStringLiteral("ERRO GENERATOR PRODUTO"), MsgErro, 16);
    return codigo;
}

namespace {

// The initial values serve a product without a base, or whose base has no tax row for the user's
// branch. insereTributos fills this by position from its SELECT, so the order of the members must
// follow the order of those columns; two swapped rates would still compile.
struct TributosBase {
    QString contribuinte = QStringLiteral("01");
    QString tributo = QStringLiteral("01");
    Decimal icms, ipi, reducao, fcp;
    int incideFcp = 1;
};

void insereProduto(const LinhaCadastroProduto& l, const QString& codigo, bool simples, TDescTransacao& t)
{
    const QString cst = Codigo_CST(l.cst);
    // The row carries one code, and the regime decides which pair of columns it belongs to. Under
    // Simples Nacional "102" goes to both CSOSN columns and CST gets "000"; otherwise "060" goes
    // to both CST columns and CSOSN gets "102".
    QString csosnDentro = simples ? cst : QStringLiteral("102");
    QString csosnFora = csosnDentro;
    QString cstDentro = simples ? QStringLiteral("000") : cst;
    QString cstFora = cstDentro;
    CfopsRelacionados rel;
    Cfops_Relacionados(l.cfopInterno, rel);
    QVariant cfopDentro = QVariant::fromValue(cfopNumero(l.cfopInterno).value_or(Decimal(0)));
    QVariant cfopFora = QVariant::fromValue(cfopNumero(l.cfopExterno).value_or(Decimal(0)));
    const std::optional<Decimal> ex = cfopNumero(rel.exterior);
    // The export CFOP is not on the row: it comes from the internal CFOP's related codes, and
    // falls back to 7.102 when there is none or it is zero.
    QVariant cfopExterior = QVariant::fromValue(ex && *ex != Decimal(0) ? *ex : Decimal::fromUnidades(7102, 3));
    // A base product that is found overrides the fiscal codes and the three CFOPs, including those
    // chosen on the row, and may here give different values for inside and outside the state. If
    // it is not found, the values worked out above stand.
    if (!l.referencia.trimmed().isEmpty()) {
        QSqlQuery b = Executa_Select(QStringLiteral("SELECT CSOSN_PARA_DENTRO, CSOSN_PARA_FORA, CST_PARA_DENTRO, "
                                                    "CST_PARA_FORA, CFOP_PADRAO_PARA_DENTRO, CFOP_PADRAO_PARA_FORA, "
                                                    "CFOP_PADRAO_PARA_EXTERIOR FROM PRODUTOS WHERE CODIGO_PRODUTO = ?"),
            { l.referencia.trimmed() });
        if (b.next()) {
            csosnDentro = textoDoCampo(b, 0);
            csosnFora = textoDoCampo(b, 1);
            cstDentro = textoDoCampo(b, 2);
            cstFora = textoDoCampo(b, 3);
            cfopDentro = b.value(4);
            cfopFora = b.value(5);
            cfopExterior = b.value(6);
        }
    }
    const Decimal custo = numeroOuZero(l.precoCusto);
    const Decimal venda = numeroOuZero(l.precoVenda);
    const QString barra = l.codigoBarras.trimmed().left(14);
    // Columns and values are matched by position in two separate lists of 44 entries, so a column
    // added, removed or moved here needs the same change in valores. The cost goes to PCO_CUSTO,
    // CUSTO_MEDIO and PCO_COMPRA, and PESQUISA1 receives the product code only when there is no
    // barcode.
    const QStringList colunas { QStringLiteral("CODIGO"), QStringLiteral("CODIGO_PRODUTO"),
        QStringLiteral("CODIGO_SUB_GRUPO"), QStringLiteral("CODIGO_FORNECEDOR"),
        QStringLiteral("CODIGO_GRUPO_COMISSAO"), QStringLiteral("CSOSN_PARA_DENTRO"), QStringLiteral("CSOSN_PARA_FORA"),
        QStringLiteral("CST_PARA_DENTRO"), QStringLiteral("CST_PARA_FORA"), QStringLiteral("NOME"),
        QStringLiteral("CODIGO_BARRA"), QStringLiteral("MEDIDA"), QStringLiteral("CODIGO_MERCOSUL"),
        QStringLiteral("PCO_CUSTO"), QStringLiteral("PCO_VENDA"), QStringLiteral("CFOP_PADRAO_PARA_DENTRO"),
        QStringLiteral("CFOP_PADRAO_PARA_FORA"), QStringLiteral("DATA_CADASTRO"), QStringLiteral("CODIGO_GRUPO"),
        QStringLiteral("CFOP_PADRAO_PARA_EXTERIOR"), QStringLiteral("TIPO"), QStringLiteral("DESATIVADO"),
        QStringLiteral("CUSTO_MEDIO"), QStringLiteral("NUNCA_ATUALIZAR_NCM_COMPRAS"),
        QStringLiteral("POSSUI_TAXA_DE_SERV"), QStringLiteral("ENVIAR_COD_BAR_SEFAZ"), QStringLiteral("FRACIONAR_QTDE"),
        QStringLiteral("IMAGEM_PRODUTO"), QStringLiteral("PRODUTO_BAIXA"), QStringLiteral("SUGESTAO"),
        QStringLiteral("OBS2"), QStringLiteral("OBS1"), QStringLiteral("ENDERECO"), QStringLiteral("CODIGO_FABRICANTE"),
        QStringLiteral("CLASS_FISCAL"), QStringLiteral("PESQUISA2"), QStringLiteral("QTDE_BAIXA_PROD"),
        QStringLiteral("PCO_COMPRA_DOLAR"), QStringLiteral("PESO"), QStringLiteral("ESTOQUE_MAXIMO"),
        QStringLiteral("ESTOQUE_MINIMO"), QStringLiteral("PESQUISA1"), QStringLiteral("PCO_COMPRA"),
        QStringLiteral("COD_TAMANHO") };
    const QString vazio = QStringLiteral("");
    const QString nao = QStringLiteral("N");
    const QVariantList valores { codigo, codigo, 1, 1, 1, csosnDentro, csosnFora, cstDentro, cstFora,
        l.nome.trimmed().left(120), barra, l.unidade, l.ncm.trimmed().left(8), QVariant::fromValue(custo),
        QVariant::fromValue(venda), cfopDentro, cfopFora, plataforma::hoje(), 1, cfopExterior, QStringLiteral("P"), nao,
        QVariant::fromValue(custo), nao, nao, nao, nao, vazio, vazio, vazio, vazio, vazio, vazio, vazio, vazio, vazio,
        0, 0, 0, 0, 0, barra.isEmpty() ? codigo.left(15) : vazio, QVariant::fromValue(custo), 1 };
    InsereRegisto(QStringLiteral("PRODUTOS"), colunas, valores, t);
}

void insereTributos(const LinhaCadastroProduto& l, const QString& codigo, TDescTransacao& t)
{
    TributosBase base;
    if (!l.referencia.trimmed().isEmpty()) {
        // Every branch copies the base product's taxes of the branch the user is logged on.
        QSqlQuery b
            = Executa_Select(QStringLiteral("SELECT CODIGO_TRIBUTO_CONTRIBUINT, CODIGO_TRIBUTO, ALIQ_ICMS_INTERNA, "
                                            "ALIQ_IPI_INTERNA, PERCENT_REDUC_BC_ICMS, ALIQUOTA_FCP, INCIDE_FCP "
                                            "FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ? AND CODIGO_FILIAL = ?"),
                { l.referencia.trimmed(), sessao().iCodigoFilial });
        if (b.next())
            base = { textoDoCampo(b, 0), textoDoCampo(b, 1), decimalDoCampo(b, 2), decimalDoCampo(b, 3),
                decimalDoCampo(b, 4), decimalDoCampo(b, 5), b.value(6).toInt() };
    }
    QSqlQuery filiais = Executa_Select(QStringLiteral(" SELECT CODIGO FROM FILIAIS "));
    InsercaoLogada insercao(QStringLiteral("PRODUTOS_TRIB"),
        { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("CODIGO_FILIAL"),
            QStringLiteral("CODIGO_TRIBUTO_CONTRIBUINT"), QStringLiteral("CODIGO_TRIBUTO"),
            QStringLiteral("ALIQ_ICMS_INTERNA"), QStringLiteral("ALIQ_IPI_INTERNA"),
            QStringLiteral("PERCENT_REDUC_BC_ICMS"), QStringLiteral("ALIQUOTA_FCP"), QStringLiteral("INCIDE_FCP") },
        t);
    // One tax row is written per branch, all with the same values and in the caller's unit of
    // work, so a failure at one branch undoes the product as well.
    while (filiais.next())
        insercao.inserir({ codigo, filiais.value(0).toInt(), base.contribuinte, base.tributo,
            QVariant::fromValue(base.icms), QVariant::fromValue(base.ipi), QVariant::fromValue(base.reducao),
            QVariant::fromValue(base.fcp), base.incideFcp });
}

void inserePreco(const LinhaCadastroProduto& l, const QString& codigo, TDescTransacao& t)
{
    // The key is drawn from the generator, never reset to the table's highest: another workstation may be
    // drawing at the same moment.
    const qint64 chave = Proxima_Chave_Generator(
        QStringLiteral("CONFIG_GENERATOR"), QStringLiteral("PCO_PROD"), QStringLiteral("CHAVE"));
    InsereRegisto(QStringLiteral("PCO_PROD"),
        { QStringLiteral("CHAVE"), QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("GRUPO_DE_PRECO"),
            QStringLiteral("PRECO_VENDA") },
        { chave, codigo, 1, QVariant::fromValue(numeroOuZero(l.precoVenda)) }, t);
}

} // namespace

// Registers one row completely or not at all. False has two meanings, told apart by jaCadastrado:
// it receives the existing product's code when the barcode is already taken, and is left alone
// when the registration failed or was aborted. Nothing is validated here besides the barcode.
bool Cadastra_Item(const LinhaCadastroProduto& l, int indice, bool simplesNacional, QString* jaCadastrado)
{
    const QString codigo = l.codigo.trimmed().toUpper().left(12);
    const QString descricao = l.nome.trimmed();
    QString falha;
    try {
        const AvisoAguardeAberto aguarde(
            QStringLiteral("Inserindo o produto: ") + codigo + QStringLiteral(" - ") + descricao);
        UnidadeDeTrabalho t(QStringLiteral("CADASTRO AUTOMATICO DO PRODUTO ") + codigo);
        // Notes which step failed before passing the exception on, so that the outer handler can
        // name it once the unit has ended. A silent abort passes through without a text, since it
        // must not produce a message.
        const auto passo = [&](const QString& prefixo, const std::function<void()>& escrita) {
            try {
                escrita();
            } catch (const AbortoSilencioso&) {
                throw;
            } catch (const std::exception& e) {
                falha = prefixo + QString::number(indice) + QStringLiteral(" - ") + descricao
                    + QStringLiteral(". Informe ao suporte a seguinte mensagem: ") + textoDoErro(e);
                throw;
            }
        };
        // Looked up again inside the unit, because since Valida_Itens ran another workstation, or
        // an earlier row of this same run, may have registered the barcode. It must come before
        // the inserts, while there is still nothing to undo.
        const ProdutoEncontrado existente = Produto_Ja_Cadastrado_Importacao({ l.codigoBarras.trimmed() }, {}, t);
        if (!existente.codigo.isEmpty()) {
            if (jaCadastrado)
                *jaCadastrado = existente.codigo;
            return false; // the unit rolls back, and the lock with it
        }
        passo(QStringLiteral("Um erro ocorreu no cadastro do produto: "),
            [&] { insereProduto(l, codigo, simplesNacional, t); });
        // Taxes and price carry the product's code, so they follow the product itself. The audit
        // entry below shares the unit too, and so exists only if the whole registration is
        // committed.
        passo(QStringLiteral("Um erro ocorreu ao inserir ProdutoTrib: "), [&] { insereTributos(l, codigo, t); });
        passo(QStringLiteral("Um erro ocorreu ao inserir Pco_Prod: "), [&] { inserePreco(l, codigo, t); });
        Auditoria_Sistema(QStringLiteral("I"),
            QStringLiteral("CADASTROU PRODUTO ") + codigo + QStringLiteral(" PELA IMPORTACAO DE XML"), t);
        t.commit();
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& e) {
        // Told once the unit of work is rolled back: nothing of the product stays.
        if (falha.isEmpty())
            ExibeMsg(
                QStringLiteral("Um erro ocorreu na rotina de cadastro automático de produtos. Informe o suporte com a "
                               "seguinte mensagem: ")
                    + textoDoErro(e),
                QStringLiteral("Cadastro de Produtos"), MsgErro, 16);
        else
            ExibeMsg(falha, kTituloErroCadastro, MsgErro, 16);
        return false;
    }
}

// Registers the pending rows in order, updating them in place, and can be run again for those left
// over, since registered rows are skipped. A failed row does not stop the next ones. If the
// registration lock cannot be prepared, it returns before touching a row or the import.
ResultadoCadastro Cadastra_Todos(
    QList<LinhaCadastroProduto>& linhas, bool simplesNacional, ItensNFeImportada* importacao)
{
    ResultadoCadastro r;
    // Kept parallel to linhas: an empty entry means that this run gave the row no code, which also
    // holds for rows registered in an earlier run.
    r.codigos = QStringList(linhas.size(), QString());
    if (!Prepara_Trava_Cadastro_Importacao())
        return r;
    // Holds the last answer about a missing base product. Only the two "to all" answers carry
    // over: yes to all silences the question, and no to all skips every remaining row, those with
    // a base product included. After a plain yes or no, the next row without a base asks again.
    int lembrada = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        LinhaCadastroProduto& l = linhas[i];
        if (l.cadastrada || lembrada == RespNaoTodos)
            continue;
        if (l.referencia.trimmed().isEmpty() && lembrada != RespSimTodos) {
            lembrada = ExibeMsg(QStringLiteral("O Item ") + QString::number(i + 1) + QStringLiteral(" - ") + l.nome
                    + QStringLiteral(" não tem um produto base selecionado. Deseja cadastrar mesmo assim?"),
                QStringLiteral("Produto Base não selecionado"), MsgSimNaoTodos, 16);
            if (lembrada == RespNao || lembrada == RespNaoTodos || lembrada == RespCancelado)
                continue;
        }
        if (l.codigo.trimmed().isEmpty()) {
            const QString gerado = Gera_Codigo_Produto();
            if (gerado.isEmpty())
                continue; // told; the row stays for another run
            // Stored on the row before the attempt, so if the registration fails the next run uses
            // this code instead of drawing another.
            l.codigo = gerado;
        }
        QString existente;
        if (Cadastra_Item(l, i, simplesNacional, &existente)) {
            // The same trimming, capitals and cut to 12 characters as in Cadastra_Item, so that
            // the row and the import hold the code exactly as stored.
            l.codigo = l.codigo.trimmed().toUpper().left(12);
            l.cadastrada = true;
            r.codigos[i] = l.codigo;
            ++r.cadastrados;
        } else if (!existente.isEmpty()) {
            ExibeMsg(QStringLiteral("O código de barras %1 do item %2 - %3 já está cadastrado no produto %4: o item "
                                    "será conciliado a ele.")
                         .arg(l.codigoBarras.trimmed(), l.seq, l.nome, existente),
                QStringLiteral("Cadastro de Produtos"), MsgInformacao, 16);
            l.codigo = existente;
            // The row counts as done, because its item now has a product, but cadastrados is not
            // raised: it counts only products created in this run.
            l.cadastrada = true;
            r.codigos[i] = existente;
        }
    }
    // Looks at the rows themselves, so those registered in earlier runs count as well; an empty
    // list gives true.
    r.todos = std::all_of(linhas.cbegin(), linhas.cend(), [](const LinhaCadastroProduto& l) { return l.cadastrada; });
    if (importacao) {
        QList<ProdutoCadastradoNFe> cadastrados;
        for (int i = 0; i < linhas.size(); ++i)
            if (!r.codigos[i].isEmpty())
                cadastrados.append({ linhas[i].seq.toInt(), r.codigos[i] });
        const AvisoAguardeAberto aguarde(QStringLiteral("Realizando a conciliação dos itens... Aguarde"));
        importacao->conciliaItensCadastrados(cadastrados);
    }
    return r;
}

} // namespace pellurix::compras
