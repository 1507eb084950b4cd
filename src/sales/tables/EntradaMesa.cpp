/*
 * Turns the code typed or scanned in the entry line into a product, a quantity and a unit price,
 * and tells the screen where to put the focus and whether to write the line at once.
 * Resolve_Codigo finds the possible meanings in one query, asks about ambiguous ones, then tries
 * them in a fixed order: look-up for an empty code or "0", scale label, barcode, manufacturer's
 * code, internal code, and the look-up again when nothing matched. ChamarFracao and Total_Linha
 * share m_fracoes, so the fraction taken for a line and the total computed later depend on the
 * same state.
 */
#include "sales/tables/EntradaMesa.h"

#include "sales/orders/ProdutoPedido.h"
#include "shared/config/ConfigFixada.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/produtos/CodigosProduto.h"

#include <QSqlQuery>
#include <optional>
#include <source_location>

namespace pellurix {

namespace {
const QString kFimDuvida
    = QStringLiteral("Deseja continuar assim mesmo ?||De qualquer forma terá que resolver isto depois.|");

// Only RespNao stops the entry; whatever else the box returns counts as going on.
bool continuar(const QString& texto, const QString& titulo)
{
    return ExibeMsg(texto, titulo, MsgPergunta) != RespNao;
}

QString nomeProduto(const QString& codigo)
{
    return MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"))
        .trimmed();
}

// What a typed code names: a product of that code (with a name), and the products whose manufacturer's code or
// barcode it is, in code order. One statement; the database compares, as the three single lookups did.
struct ProdutosDoCodigo {
    // The three results are independent: one row can match by more than one column and then counts
    // in each of them.
    bool peloCodigo = false;
    QStringList peloFabricante;
    QStringList peloBarras;
};

ProdutosDoCodigo produtosDoCodigo(const QString& c)
{
    ProdutosDoCodigo p;
    // An empty code would otherwise match products whose barcode or manufacturer's code is stored
    // as empty text.
    if (c.isEmpty())
        return p;
    // The code is bound six times: three for the flags that say which column matched, three for
    // the filter.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CODIGO, NOME, case when CODIGO = ? then 1 else 0 end, case when CODIGO_FABRICANTE = ? "
                       "then 1 else 0 end, case when CODIGO_BARRA = ? then 1 else 0 end from PRODUTOS where CODIGO = ? "
                       "or CODIGO_FABRICANTE = ? or CODIGO_BARRA = ? order by CODIGO"),
        { c, c, c, c, c, c });
    while (q.next()) {
        const QString codigo = textoDoCampo(q, 0).trimmed();
        if (q.value(2).toInt() == 1 && !textoDoCampo(q, 1).trimmed().isEmpty())
            p.peloCodigo = true;
        if (q.value(3).toInt() == 1)
            p.peloFabricante << codigo;
        if (q.value(4).toInt() == 1)
            p.peloBarras << codigo;
    }
    return p;
}
} // namespace

EntradaMesa::EntradaMesa(
    std::function<std::optional<Escolha>()> consultar, std::function<int(const QString& nome)> fracao)
    : m_consultar(std::move(consultar))
    , m_fracao(std::move(fracao))
{
}

// Leaves quantity and focus untouched unless both the pizzeria setting and the product's
// FRACIONAR_QTDE are "S" and the dialog gives a positive number. It overwrites the quantity, so
// callers must set their default before calling it.
void EntradaMesa::ChamarFracao(LinhaEntradaMesa& linha, ResolucaoMesa& r)
{
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-RAMO_PIZZARIA"), false).trimmed()
            != QLatin1String("S")
        || MostraCampo_Txt(
               QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), linha.codigo, QStringLiteral("FRACIONAR_QTDE"))
                .trimmed()
            != QLatin1String("S"))
        return;
    const int n = m_fracao ? m_fracao(nomeProduto(linha.codigo)) : 0;
    if (n <= 0)
        return;
    linha.quantidade = FormatNumAuto(QStringLiteral("QTDE"), m_fracoes.Proxima_Fracao(n));
    r.foco = FocoMesa::ValorUnitario;
}

// Goes through m_fracoes, the object that handed out the fraction in ChamarFracao, and not through
// a plain product of quantity and price, so the two calls must be made on the same EntradaMesa.
Decimal EntradaMesa::Total_Linha(const Decimal& qtde, const Decimal& unitario)
{
    return m_fracoes.Total_Linha(qtde, unitario, Arredondamento::MeioParaCima);
}

ResolucaoMesa EntradaMesa::consulta(LinhaEntradaMesa& linha)
{
    ResolucaoMesa r { FocoMesa::Quantidade, false };
    // A missing callback acts like a cancelled look-up: code, price and quantity stay as they
    // were.
    const std::optional<Escolha> escolha = m_consultar ? m_consultar() : std::nullopt;
    if (escolha) {
        linha.codigo = escolha->codigo;
        linha.unitario = escolha->preco;
        linha.quantidade = QStringLiteral("1");
    }
    ChamarFracao(linha, r);
    return r;
}

ResolucaoMesa EntradaMesa::Resolve_Codigo(LinhaEntradaMesa& linha)
{
    // The normalised code is written back to the line, so it stays there even when the user
    // answers no below.
    linha.codigo = linha.codigo.trimmed().toUpper();
    const QString c = linha.codigo;
    const auto [peloCodigo, peloFabricante, peloBarras] = produtosDoCodigo(c);

    const QString inicio = QStringLiteral("Produto ") + c + QStringLiteral(" encontrado tanto ");
    const QString titulo = QStringLiteral("ERRO NA CONSULTA");
    // The branches exclude one another, so a code found in all three ways raises just the first of
    // these questions. Answering no returns the focus to the code with nothing to write.
    if (peloCodigo && !peloFabricante.isEmpty()) {
        if (!continuar(
                inicio + QStringLiteral("pelo campo CODIGO quanto pelo CODIGO_FABRICANTE.|") + kFimDuvida, titulo))
            return { FocoMesa::Codigo, false };
    } else if (peloCodigo && !peloBarras.isEmpty()) {
        if (!continuar(
                inicio + QStringLiteral("pelo campo CODIGO quanto pelo CODIGO DE BARRAS.|") + kFimDuvida, titulo))
            return { FocoMesa::Codigo, false };
    } else if (!peloFabricante.isEmpty() && !peloBarras.isEmpty()) {
        if (!continuar(
                inicio + QStringLiteral("pelo campo CODIGO DE FABRICA quanto pelo CODIGO DE BARRAS.|") + kFimDuvida,
                titulo))
            return { FocoMesa::Codigo, false };
    }

    // "0" opens the look-up even if a product matches it.
    if (c.isEmpty() || c == QLatin1String("0"))
        return consulta(linha);

    // The code's settings (the label's layout, the pizzeria switch) read once, most in one statement; the reads
    // end before any question, so what is read after an answer is read afresh.
    std::optional<Config_Fixada> leituras;
    // The location is passed explicitly because emplace builds the object inside the library,
    // where a default argument would name the library's own line.
    leituras.emplace(std::source_location::current());

    // A scale label: its product and its quantity, at the group-1 price (not the label's).
    std::optional<TDadosConsultaCodBarras> balanca;
    if (!Produto_Da_Etiqueta_Balanca(c).isEmpty())
        balanca = Consulta_Codigo_Barras(linha.quantidade, QStringLiteral("0"), QString(), c);

    if (!peloBarras.isEmpty() || (balanca && !balanca->CodigoProduto.isEmpty())) {
        // Asked even when a scale label will supply the product, since the test looks at the
        // barcode matches alone.
        if (peloBarras.size() > 1) {
            leituras.reset();
            if (!continuar(QStringLiteral("Foi encontrado mais de um produto com este mesmo código de barras, isto "
                                          "pode gerar incoerência na hora de inserir o produto na venda,|")
                        + kFimDuvida,
                    QStringLiteral("ERRO NA CONSULTA PELO CÓDIGO DE BARRAS")))
                return { FocoMesa::Codigo, false };
        }
        ResolucaoMesa r { FocoMesa::Codigo, true };
        // The label wins over a plain barcode match, and its quantity replaces the one typed.
        if (balanca && !balanca->CodigoProduto.isEmpty()) {
            linha.codigo = balanca->CodigoProduto;
            linha.quantidade = FormatNumAuto(QStringLiteral("QTDE"), balanca->Quantidade);
        } else {
            // The lowest code is taken when several share the barcode. A quantity typed before the
            // scan is kept: "3" stays 3, while blank or "0" becomes 1.
            linha.codigo = peloBarras.first();
            const QString q = linha.quantidade.trimmed();
            if (q.isEmpty() || q == QLatin1String("0"))
                linha.quantidade = QStringLiteral("1");
        }
        ChamarFracao(linha, r);
        // ChamarFracao may have moved the focus to the unit price; this line is written at once,
        // so the focus goes back to the code for the next entry.
        r.foco = FocoMesa::Codigo;
        linha.unitario = Preco_Grupo_Produto(linha.codigo, 1);
        return r;
    }

    ResolucaoMesa r { FocoMesa::Quantidade, false };
    if (!peloFabricante.isEmpty()) {
        // Released whether or not the question follows, so the price below is read with no fixed
        // settings from this method.
        leituras.reset();
        if (peloFabricante.size() > 1
            && !continuar(QStringLiteral("Foi encontrado mais de um produto com este mesmo código de fabrica, isto "
                                         "pode gerar incoerência na hora de inserir o produto na venda,|")
                    + kFimDuvida,
                QStringLiteral("ERRO NA CONSULTA PELO CÓDIGO DE FABRICA")))
            return { FocoMesa::Codigo, false };
        linha.codigo = peloFabricante.first();
        // Unlike the barcode path, a typed quantity is replaced by 1 here, and no fraction is
        // asked.
        linha.quantidade = QStringLiteral("1");
        linha.unitario = Preco_Grupo_Produto(linha.codigo, 1);
        return r;
    }
    if (peloCodigo) {
        linha.unitario = Preco_Grupo_Produto(c, 1);
        // Set before ChamarFracao, which may replace it with a fraction; the other order would
        // lose the fraction.
        linha.quantidade = QStringLiteral("1");
        ChamarFracao(linha, r);
        return r;
    }
    // The look-up waits for the user, so the settings are released first.
    leituras.reset();
    return consulta(linha);
}

} // namespace pellurix
