/*
 * Works out and checks the values of one purchase line as the item panel edits it. Amounts go from
 * the cost components to the final cost, then by the markup to a sale price, or from a typed price
 * back to the markup. No state is kept between calls: values and texts come in and results go out,
 * and only Valida_Item speaks to the user. Prepara_Item_Gravacao gives the line its stored form,
 * and Item_Alterado goes through it too, so that both sides are compared alike. The barcode guard
 * joins the digits typed into a field with that field's own message.
 */
#include "purchases/PainelItem.h"

#include "shared/documentos/Gtin.h"
#include "shared/estoque/CalculoPreco.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"

namespace pellurix::compras {

namespace {
constexpr int kCasasPreco = 4;
constexpr int kCasasQtde = 4;
const Decimal kLimiteValor = Decimal::fromUnidades(9999999, 2); // 99.999,99
const Decimal kLimiteTotal = Decimal::fromUnidades(99999999, 2); // 999.999,99
} // namespace

Decimal Calcula_Custo_Final(const ComponentesCusto& c)
{
    // The discount is the only part taken off and is meant per unit, so a line's discount goes
    // through Desconto_Por_Unidade first. Price 10, discount 1, ICMS ST 0.50 and IPI 0.80 give
    // 10.30.
    return c.pcoCompra - c.desconto + c.icmsSubst + c.ipi + c.frete + c.outrasDesp + c.icmsDif + c.seguro;
}

Decimal Desconto_Por_Unidade(const Decimal& descontoDaLinha, const Decimal& qtde)
{
    // The zero test keeps the division from meeting a zero divisor. A discount of 10 over 3 units
    // gives 3.33333333.
    return qtde.isZero() ? Decimal() : descontoDaLinha.dividido(qtde, 8, Arredondamento::MeioParaCima);
}

std::optional<Decimal> Preco_Pelo_Markup(const Decimal& custo, const Decimal& markup)
{
    // Only the cost is tested here; a markup that Preco_Pela_Margem gives no price for comes back
    // as its empty answer.
    if (custo <= Decimal())
        return std::nullopt;
    const std::optional<Decimal> preco = Preco_Pela_Margem(custo, markup);
    if (!preco)
        return std::nullopt;
    // Half up at the fourth place: 13.00005 becomes 13.0001.
    return preco->arredondado(kCasasPreco, Arredondamento::MeioParaCima).normalizado();
}

std::optional<Decimal> Markup_Pelo_Preco(const Decimal& preco, const Decimal& custo)
{
    if (preco <= Decimal() || custo <= Decimal())
        return std::nullopt;
    // Multiplying by 100 before dividing makes the four places count on the percentage itself, not
    // on the ratio. Price 13 over cost 10 gives 1300 / 10 - 100 = 30.
    const Decimal markup
        = (preco * Decimal(100)).dividido(custo, kCasasPreco, Arredondamento::MeioParaCima) - Decimal(100);
    // A price below the cost keeps only the size of the difference: 8 over 10 gives 20, not -20.
    return markup.abs().normalizado();
}

QString Markup_Sem_Sinal(const QString& texto)
{
    QString semSinal = texto;
    // Takes out every minus sign in the text, not just a leading one.
    return semSinal.remove(QLatin1Char('-'));
}

QString Limita_Quantidade(const QString& texto, bool* avisar)
{
    const QString t = texto.trimmed();
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    // Characters after the comma are counted, not digits of a parsed number: "12,34567" has 8
    // characters with the comma at index 2, so 8 - 2 - 1 = 5 is over the limit.
    const bool excede = virgula >= 0 ? t.size() - virgula - 1 > kCasasQtde : t.size() > kCasasQtde;
    if (avisar)
        *avisar = excede;
    if (!excede)
        return t;
    const std::optional<Decimal> valor = lerNumero(t);
    // A text that is no number goes back as typed, only trimmed, with the warning already set
    // above.
    if (!valor)
        return t;
    // "12,34567" is rounded to 12.3457 before it is written back as text.
    return textoCurto(valor->arredondado(kCasasQtde, Arredondamento::MeioParaCima));
}

QString Mensagem_Limite_Quantidade()
{
    return QStringLiteral("O Limite de casas decimais para o campo quantidade definido pela SEFAZ é de 4 casas. O "
                          "valor será formatado para 4 casas decimais. Você também pode alterar o valor do campo "
                          "QUANTIDADE.");
}

QString Titulo_Limite_Quantidade()
{
    return QStringLiteral("Validacao de Quantidade");
}

QString Normaliza_CFOP(const QString& texto)
{
    QString digitos = texto.trimmed();
    // The comma is taken out before it is put back, so a CFOP already stored as "1,102" comes out
    // the same. Callers can normalise twice without harm.
    digitos.remove(QLatin1Char(','));
    digitos.remove(QLatin1Char(' '));
    if (digitos.isEmpty())
        return {};
    // What follows the fourth character is dropped: "11025" also gives "1,102".
    return digitos.left(1) + QLatin1Char(',') + digitos.mid(1, 3);
}

Decimal Percentual_Sobre(const Decimal& valor, const Decimal& total)
{
    // Also keeps a total of zero away from the division below.
    if (valor <= Decimal() || total <= Decimal())
        return {};
    // A line of 25 in a total of 200 gives 12.5.
    return (valor * Decimal(100)).dividido(total, 4, Arredondamento::MeioParaCima);
}

QString Rotulo_Percentual(const Decimal& percentual)
{
    return QStringLiteral("(") + formatarComMascara(percentual, QStringLiteral("#0.00")) + QStringLiteral("%)");
}

namespace {
// Stops at the first check that fails, so the order of the tests decides which message and which
// focus the user gets. An empty result means the line passed. `silenciosa` marks a failure that
// only moves the focus and has no text to show.
std::optional<FalhaItem> primeiraFalha(const ItemCompra& item, const QString& tipoRegistro, bool* silenciosa)
{
    *silenciosa = false;
    const QString tituloItem = QStringLiteral("CADASTRO DE ITEM");
    if (item.codigo.trimmed().isEmpty()) {
        *silenciosa = true;
        return FalhaItem { {}, {}, CampoItem::Codigo };
    }
    if (item.qtde.isZero())
        return FalhaItem { QStringLiteral("A quantidade não foi informada."), tituloItem, CampoItem::Qtde };
    // The rows are tested from top to bottom, so their order is part of the behaviour. Each amount
    // has its own limit: the line total may be ten times as large as the unit amounts.
    const struct {
        Decimal valor;
        Decimal limite;
        const char* mensagem;
        CampoItem campo;
    } limites[] = {
        { item.valorUnitario, kLimiteValor, "O Preço de Compra informado é inválido, verifique.", CampoItem::Unitario },
        { item.valorTotal, kLimiteTotal, "O Valor Total informado é inválido, verifique.", CampoItem::ValorTotal },
        { item.custoUnitario, kLimiteValor, "O Custo Final informado é inválido, verifique.",
            CampoItem::CustoUnitario },
        { item.precoVenda[0], kLimiteValor, "O Preço de Venda informado é inválido, verifique.",
            CampoItem::PrecoVenda },
        { item.custoMedio, kLimiteValor, "O Custo Médio informado é inválido, verifique.", CampoItem::CustoMedio },
    };
    for (const auto& l : limites) {
        // The limit itself is accepted: a unit price of 99.999,99 passes and 100.000,00 does not.
        if (l.valor > l.limite)
            return FalhaItem { QString::fromUtf8(l.mensagem), tituloItem, l.campo };
    }
    // An order needs no unit price, total or NCM, but the code, the quantity and the upper limits
    // above hold for it too.
    if (tipoRegistro == kTipoOrdemCompra)
        return std::nullopt;
    if (item.valorUnitario.isZero())
        return FalhaItem { QStringLiteral("O valor unitário não foi informado."), tituloItem, CampoItem::Unitario };
    if (item.valorTotal <= Decimal()) {
        *silenciosa = true;
        return FalhaItem { {}, {}, CampoItem::ValorTotal };
    }
    // Only the length is tested, on the untrimmed text, so blanks around the code count as
    // characters. "00000000" passes, as the message tells the user.
    if (item.ncm.size() != 8)
        return FalhaItem { QStringLiteral("O NCM informado não é um NCM válido!||Caso não saiba o NCM do produto|a "
                                          "sefaz ainda aceita NCM com valor \"00000000\",|uma sequencia de 8 zeros."),
            QStringLiteral("CADASTRO DE NCM"), CampoItem::Ncm };
    return std::nullopt;
}
} // namespace

bool Valida_Item(const ItemCompra& item, const QString& tipoRegistro, CampoItem* foco)
{
    bool silenciosa = false;
    // The barcode question further down comes up only for a line that passed all these checks.
    if (const std::optional<FalhaItem> falha = primeiraFalha(item, tipoRegistro, &silenciosa)) {
        if (!silenciosa)
            ExibeMsg(falha->mensagem, falha->titulo, MsgErro);
        // `foco` may be null, and it is written only when the answer is false, so a caller must
        // not read it after a true.
        if (foco)
            *foco = falha->campo;
        return false;
    }
    // "SEM GTIN" is how the register and the NF-e write a product without a barcode.
    const QString barras = item.codigoBarra.trimmed();
    if (tipoRegistro == kTipoOrdemCompra || barras.isEmpty()
        || barras.compare(QLatin1String("SEM GTIN"), Qt::CaseInsensitive) == 0)
        return true;
    QString mensagem;
    QString digito;
    // The message and the digit are asked for by the call but not read here; the question below
    // has its own text.
    if (Valida_GTIN(barras, mensagem, digito))
        return true;
    const bool usar = ExibeMsg(QStringLiteral("O Código de barra informado não  é válido!||O Cadastro de Código de "
                                              "Barras inválido pode acarretar problemas na emissão de documentos "
                                              "fiscais||Deseja utilizar este Código de barra ?"),
                          QStringLiteral("INFORMAÇÃO"), MsgPergunta)
        == RespSim;
    // Whatever answer is not RespSim refuses the line and sends the focus to the barcode.
    if (!usar && foco)
        *foco = CampoItem::CodigoBarra;
    return usar;
}

// Takes the line by value and returns the changed copy, so the panel's own line stays as the user
// left it.
ItemCompra Prepara_Item_Gravacao(ItemCompra item)
{
    item.cfop = Normaliza_CFOP(item.cfop);
    item.situacaoTrib = QStringLiteral("000");
    if (item.custoMedio.isZero())
        item.custoMedio = item.custoUnitario;
    return item;
}

bool Item_Alterado(const ItemCompra& painel, const ItemCompra& gravado)
{
    // A panel with neither code nor name counts as unaltered, whatever its other fields hold.
    if (painel.codigo.trimmed().isEmpty() && painel.nome.trimmed().isEmpty())
        return false;
    // Compared in its stored form, since the defaults that storing puts in would otherwise look
    // like edits by the user.
    const ItemCompra p = Prepara_Item_Gravacao(painel);
    const auto textos = [](const ItemCompra& i) {
        return QStringList { i.codigo.trimmed(), i.codigoBarra.trimmed(), i.nome.trimmed(), i.unidade.trimmed(),
            i.ncm.trimmed(), Normaliza_CFOP(i.cfop) };
    };
    // An average cost of 0 is read as the final cost on both sides, so a stored 0 with a final
    // cost of 10 equals a panel showing 10. Only the first two sale prices are compared. A field
    // newly made editable has to be added to one of these two lists, or its changes go unnoticed.
    const auto valores = [](const ItemCompra& i) {
        return QList<Decimal> { i.qtde, i.valorUnitario, i.desconto, i.valorTotal, i.vrIcmsSubst, i.ipi, i.frete,
            i.seguro, i.despesas, i.icmsDif, i.icms, i.markup, i.custoUnitario,
            i.custoMedio.isZero() ? i.custoUnitario : i.custoMedio, i.precoVenda[0], i.precoVenda[1] };
    };
    return textos(p) != textos(gravado) || valores(p) != valores(gravado);
}

GuardaBarras Guarda_Barras(CampoItem campo)
{
    const QString grupo = QStringLiteral("Validação do Grupo");
    const QString invalido = QStringLiteral("Valor Inválido");
    const QString zero = QStringLiteral("0,00");
    const auto deNovoGrupo = [](const char* campoTexto) {
        return QString::fromUtf8(campoTexto) + QStringLiteral("|Por favor, informe o Grupo novamente.");
    };
    // Every field is named and there is no default, so the compiler can warn when a new CampoItem
    // is left out.
    switch (campo) {
    case CampoItem::Qtde:
        // Goes back to 1 and not to zero, because a zero quantity would fail primeiraFalha.
        return { deNovoGrupo("no campo Quantidade."), grupo, QStringLiteral("1") };
    case CampoItem::Unitario:
    case CampoItem::PcoCompraInformado:
        return { deNovoGrupo("no campo Preço de Compra."), grupo, zero };
    case CampoItem::CustoUnitario:
    case CampoItem::UltimaCompra:
        return { deNovoGrupo("no campo Custo Unitário."), grupo, zero };
    case CampoItem::CustoMedio:
        // This field and the sale price have a tail of their own and an empty reset text, unlike
        // the amounts that go back to "0,00".
        return { QStringLiteral("no campo Custo Médio.|Por favor, informe novamente."), invalido, {} };
    case CampoItem::Markup:
        return { deNovoGrupo("no campo \"% a Lucrar\"."), grupo, zero };
    case CampoItem::PrecoVenda:
        return { QStringLiteral("no campo Preço de Venda.|Por favor, informe novamente."), invalido, {} };
    case CampoItem::Frete:
        return { deNovoGrupo("no campo Frete FOB."), grupo, zero };
    case CampoItem::OutrasDesp:
        return { deNovoGrupo("no campo Outras Despesas."), grupo, zero };
    case CampoItem::Ipi:
        return { deNovoGrupo("no campo Valor IPI."), grupo, zero };
    case CampoItem::IcmsSubst:
        return { deNovoGrupo("no campo Vr ICMS Subst."), grupo, zero };
    case CampoItem::Seguro:
        return { deNovoGrupo("no campo Valor Seguro."), grupo, zero };
    case CampoItem::IcmsDif:
        return { deNovoGrupo("no campo %DIF ICMS."), grupo, zero };
    case CampoItem::ValorTotal:
        return { deNovoGrupo("no campo Valor Total."), grupo, zero };
    case CampoItem::Cfop:
        return { deNovoGrupo("no campo Grupo."), grupo, zero };
    case CampoItem::Unidade:
        return { deNovoGrupo("no campo Unidade."), grupo, {} };
    // These fields have no guard: they get the empty result below, whose empty `cauda` makes
    // Mensagem_Barras_Campo say nothing.
    case CampoItem::Codigo:
    case CampoItem::Ncm:
    case CampoItem::CodigoBarra:
        break;
    }
    return {};
}

QString Parte_Inteira_Digitada(const QString& digitado)
{
    // A text without a comma is taken whole, so a scanned code arrives with all its digits, while
    // "1.234,56" leaves "1234".
    QString inteira = digitado.trimmed().section(QLatin1Char(','), 0, 0);
    return inteira.remove(QLatin1Char('.'));
}

QString Mensagem_Barras_Campo(const QString& digitado, CampoItem campo)
{
    const QString barras = Texto_Codigo_Barras_No_Campo(Parte_Inteira_Digitada(digitado));
    const GuardaBarras guarda = Guarda_Barras(campo);
    // Two separate reasons for silence: the text is no barcode, or the field has no guard.
    if (barras.isEmpty() || guarda.cauda.isEmpty())
        return {};
    return QStringLiteral("Você informou") + barras + guarda.cauda;
}

} // namespace pellurix::compras
