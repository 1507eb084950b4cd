/*
 * Finds products from typed codes, barcodes and scale labels, and draws the next product code. A
 * label starts with "2" and carries a product part plus a weight or a value, whose places come
 * from the configuration as a LayoutEtiquetaBalanca. Consulta_Codigo_Barras joins the pieces: it
 * finds the product, settles price and discount, and then takes the quantity from the label or
 * from the typed text. Misses come back as empty texts or zeros, and the messages are handed to
 * the caller as text instead of being shown here.
 */
#include "shared/produtos/CodigosProduto.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/Gtin.h"
#include "shared/ini/IniLocal.h"
#include "shared/produtos/CodigoProdutoRemoto.h"
#include "shared/texto/Texto.h"

#include <limits>

namespace pellurix {

namespace {
const QString kProdutos = QStringLiteral("PRODUTOS");
const QString kCodigo = QStringLiteral("CODIGO");
const QString kCodigoBarra = QStringLiteral("CODIGO_BARRA");

QString codigoPor(const QString& coluna, const QString& valor)
{
    return MostraCampo_Txt(kProdutos, coluna, valor, kCodigo);
}

// A missing or unreadable setting becomes 0. For label places and lengths that means not
// configured; for the search field of Localiza_CodigoProduto it means the first entry.
int configInteira(const char* chave)
{
    bool ok = false;
    const int valor
        = Le_Config_Silencioso(QStringLiteral("NUM"), QString::fromLatin1(chave), false).trimmed().toInt(&ok);
    return ok ? valor : 0;
}

QString parte(const QString& etiqueta, int posicao, int tamanho)
{
    // Places are configured counting from 1, while mid counts from 0: place 2 and length 6 of
    // "2001234012508" give "001234". A label that ends early gives a shorter part.
    if (posicao <= 0 || tamanho <= 0)
        return {};
    return etiqueta.mid(posicao - 1, tamanho);
}

// The first five characters of a label part, the decimal separator after `inteiros` of them. A part
// configured shorter simply has fewer decimals ("0125" read as weight is 01,25); nullopt when the part
// is empty or holds anything but digits.
std::optional<Decimal> numeroDaEtiqueta(const QString& digitos, int inteiros)
{
    const QString cinco = digitos.left(5);
    if (!Somente_Numeros(cinco))
        return std::nullopt;
    const QString decimais = cinco.mid(inteiros);
    // "01250" with two whole digits becomes "01.250", so 1.25; with three it becomes "012.50", so
    // 12.5. When no decimals are left the digits are read as a whole number, which avoids a text
    // ending in a point.
    return Decimal::parse(decimais.isEmpty() ? cinco : cinco.left(inteiros) + QLatin1Char('.') + decimais);
}

Decimal precoGrupo1(const QString& codigoProduto)
{
    // A product without a row in price group 1 gives zero, so callers see it the same as a product
    // priced at zero.
    QSqlQuery consulta = Executa_Select(
        QStringLiteral("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = ? AND GRUPO_DE_PRECO = 1"),
        { codigoProduto });
    return consulta.next() ? decimalDoCampo(consulta, 0) : Decimal();
}

// The discount belongs to the pair of client and product group, so the join goes through the
// product's group. Without a client there is no query and no discount.
Decimal descontoClientePorGrupo(const QString& codigoCliente, const QString& codigoProduto)
{
    if (codigoCliente.trimmed().isEmpty())
        return {};
    QSqlQuery consulta = Executa_Select(QStringLiteral("SELECT D.DESCONTO_PERC FROM DESCONTOS_GR_PR D "
                                                       "JOIN PRODUTOS P ON P.CODIGO_GRUPO = D.CODIGO_GRUPO "
                                                       "WHERE P.CODIGO = ? AND D.CODIGO_CLIENTE = ?"),
        { codigoProduto, codigoCliente.trimmed().toLongLong() });
    return consulta.next() ? decimalDoCampo(consulta, 0) : Decimal();
}

Decimal decimalDigitado(const QString& texto)
{
    QString valor = texto.trimmed();
    // Points go out as thousands separators before the comma becomes the decimal point, so
    // "1.234,56" reads 1234.56. Reversing the two steps would remove the decimal point as well.
    // Text that gives no number counts as zero.
    valor.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(valor).value_or(Decimal());
}
} // namespace

QString Localiza_CodigoProduto(const QString& digitado)
{
    // Tries in turn the code as typed, the barcode, the code with a point put in, and last the
    // configured field; the first match wins. A match on the code answers the upper-cased typed
    // text, the other columns answer the product's CODIGO.
    if (digitado.isEmpty() || digitado == QLatin1String("0"))
        return {};
    const QString texto = maiusculas(digitado);
    if (!codigoPor(kCodigo, texto).isEmpty())
        return texto;
    // A barcode that matches is the answer: the configured field below would only throw it away.
    if (const QString peloCodigoBarra = codigoPor(kCodigoBarra, texto); !peloCodigoBarra.isEmpty())
        return peloCodigoBarra;
    // The typed text may be a code without its point: "12345" becomes "123.45" before it is filled
    // to width 12. Text that already has a point is just filled, and two characters or fewer would
    // leave nothing before the point.
    if (texto.size() > 2) {
        QString candidato = texto;
        if (!candidato.contains(QLatin1Char('.')))
            candidato.insert(candidato.size() - 2, QLatin1Char('.'));
        candidato = Completa_Zeros_Esquerda(candidato, 12);
        if (!codigoPor(kCodigo, candidato).isEmpty())
            return candidato;
    }
    // The setting is an index into this array, so the order is part of the configuration: changing
    // it would make installed settings search another column.
    static const QString campos[] = { kCodigo, QStringLiteral("CODIGO_FABRICANTE"), QStringLiteral("PESQUISA1"),
        QStringLiteral("PESQUISA2"), kCodigoBarra };
    const int campo = configInteira("Diversos-Campo_Consulta_Venda");
    if (campo < 0 || campo > 4)
        return {};
    // With setting 0 or 4 this repeats a search that has already missed above, so the answer is
    // empty.
    return codigoPor(campos[campo], texto);
}

QString Valida_Codigo_Servico(const QString& codigoServico)
{
    if (codigoServico.isEmpty() || codigoServico == QLatin1String("00"))
        return {};
    // The column is an integer: a typed text that is no number would make the look-up fail, not miss.
    if (!Somente_Numeros(codigoServico))
        return {};
    bool cabe = false;
    // The value must also fit a 32-bit integer: 3000000000 passes toLongLong but is refused here,
    // before it reaches the query.
    const qint64 codigo = codigoServico.toLongLong(&cabe);
    if (!cabe || codigo > std::numeric_limits<qint32>::max())
        return {};
    const QString achado
        = MostraCampo_Txt(QStringLiteral("SERVICOS"), kCodigo, QString::number(codigo), kCodigo);
    // The look-up uses the number, but the answer is the text as typed: "007" is searched as 7 and
    // comes back as "007".
    return achado.isEmpty() ? QString() : codigoServico;
}

bool Existe_Codigo_Barra(const QString& codigoBarra)
{
    // An empty barcode is answered without a search, so products that have none do not count as a
    // match.
    return !codigoBarra.isEmpty() && !codigoPor(kCodigoBarra, codigoBarra).isEmpty();
}

QString Codigo_Barra_Unico_Produto(const QString& codigoProduto)
{
    const QString codigoBarra = MostraCampo_Txt(kProdutos, kCodigo, codigoProduto, kCodigoBarra);
    if (codigoBarra.trimmed().isEmpty())
        return codigoProduto;
    const QString vezes
        = MostraCampo_Count(kProdutos, kCodigo, Condicao(QStringLiteral(" AND CODIGO_BARRA = ?"), { codigoBarra }));
    // The count includes the product itself, so 1 means nobody shares the barcode. From 2 on the
    // barcode would not tell the products apart, and the product code is answered instead.
    return vezes.toInt() < 2 ? codigoBarra : codigoProduto;
}

namespace {
// Only the label's product part: the weight and value parts stay zero.
LayoutEtiquetaBalanca parteProdutoDaEtiqueta()
{
    LayoutEtiquetaBalanca layout;
    layout.posicaoProduto = configInteira("Produtos-Pos_CaracCodBarra");
    layout.tamanhoProduto = configInteira("Produtos-QTDE_CaracCodBarra");
    return layout;
}
} // namespace

LayoutEtiquetaBalanca Le_Layout_Etiqueta_Balanca()
{
    // Lengths that are not configured stay 0, which is how Modo_Leitura_Balanca knows which
    // reading to use.
    LayoutEtiquetaBalanca layout = parteProdutoDaEtiqueta();
    layout.posicaoPeso = configInteira("Produtos-Pos_CaracPesBarra");
    layout.tamanhoPeso = configInteira("Produtos-QTDE_CaracPesBarra");
    layout.posicaoValor = configInteira("Produtos-Pos_CaracValBarra");
    layout.tamanhoValor = configInteira("Produtos-QTDE_CaracValBarra");
    return layout;
}

ModoBalanca Modo_Leitura_Balanca(const LayoutEtiquetaBalanca& layout)
{
    // The weight wins when both parts are configured; the value is used when the weight has no
    // length.
    if (layout.tamanhoPeso > 0)
        return ModoBalanca::PeloPeso;
    return layout.tamanhoValor > 0 ? ModoBalanca::PeloValor : ModoBalanca::NaoConfigurado;
}

QString Texto_Modo_Balanca(ModoBalanca modo)
{
    switch (modo) {
    case ModoBalanca::PeloPeso:
        return QStringLiteral("PELO_PESO");
    case ModoBalanca::PeloValor:
        return QStringLiteral("PELO_VALOR");
    case ModoBalanca::NaoConfigurado:
        break;
    }
    return {};
}

QString Mensagem_Balanca_Nao_Configurada()
{
    return QStringLiteral("ERRO: A configuraçao de leitura de etiqueta de balança nao está configurado para "
                          "capturar nem pelo PESO nem pelo VALOR TOTAL");
}

QString Titulo_Balanca_Nao_Configurada()
{
    return QStringLiteral("ERRO CONFIG LEITURA ETIQ BALANÇA");
}

bool E_Etiqueta_Balanca(const QString& codigoBarras)
{
    // The first character alone decides, with no check of length, so every barcode that begins
    // with "2" is treated as a scale label.
    return codigoBarras.startsWith(QLatin1Char('2'));
}

QString Produto_Pelo_Codigo_Balanca(const QString& etiqueta, const LayoutEtiquetaBalanca& layout)
{
    const QString produto = parte(etiqueta, layout.posicaoProduto, layout.tamanhoProduto);
    if (produto.isEmpty())
        return {};
    // Products sold by scale are found by a barcode made of "2" and the label's product part: part
    // "001234" is searched as "2001234".
    return codigoPor(kCodigoBarra, QLatin1Char('2') + produto);
}

QString Produto_Da_Etiqueta_Balanca(const QString& etiqueta)
{
    // Reads just the two settings of the product part, so it also works where neither weight nor
    // value is configured.
    return Produto_Pelo_Codigo_Balanca(etiqueta, parteProdutoDaEtiqueta());
}

Decimal Peso_Pelo_Codigo_Balanca(const QString& etiqueta, const LayoutEtiquetaBalanca& layout)
{
    // Two whole digits and up to three decimals; a part that is missing or holds other characters
    // gives zero.
    return numeroDaEtiqueta(parte(etiqueta, layout.posicaoPeso, layout.tamanhoPeso), 2).value_or(Decimal());
}

Decimal Valor_Pelo_Codigo_Balanca(const QString& etiqueta, const LayoutEtiquetaBalanca& layout)
{
    // Three whole digits and up to two decimals, so the same "01250" that is 1.25 as a weight is
    // 12.5 as a value.
    return numeroDaEtiqueta(parte(etiqueta, layout.posicaoValor, layout.tamanhoValor), 3).value_or(Decimal());
}

Decimal Calcula_Qtde_Codigo_Balanca(const QString& etiqueta, const Decimal& precoUnitario)
{
    // A fixed thirteen-character label: a shorter one has no whole value part.
    const QString parteValor = etiqueta.mid(7, 5);
    const auto valor = parteValor.size() == 5 ? numeroDaEtiqueta(parteValor, 3) : std::nullopt;
    if (!valor || precoUnitario.isZero())
        return {};
    return valor->dividido(precoUnitario, 3, Arredondamento::MeioParaCima);
}

TDadosConsultaCodBarras Consulta_Codigo_Barras(const QString& quantidade, const QString& codigoCliente,
    const QString& precoUnitario, const QString& codigoBarras, AvisoLeitura* aviso)
{
    TDadosConsultaCodBarras dados;
    // The typed quantity is set before the early returns, so a miss still carries it; an empty
    // CodigoProduto is what tells the caller that nothing was found.
    dados.Quantidade = decimalDigitado(quantidade);
    if (codigoBarras.isEmpty() || codigoBarras == QLatin1String("0"))
        return dados;
    const auto avisar = [&](const QString& texto) {
        // `aviso` may be null, in which case the caller learns of the miss from the result alone.
        if (aviso)
            *aviso = { QLatin1Char('[') + codigoBarras + QStringLiteral("]|") + texto,
                QStringLiteral("CONSULTA CÓDIGO DE BARRAS"), false };
    };

    const bool etiqueta = E_Etiqueta_Balanca(codigoBarras);
    LayoutEtiquetaBalanca layout;
    QString codigoProduto;
    if (etiqueta) {
        layout = Le_Layout_Etiqueta_Balanca();
        codigoProduto = Produto_Pelo_Codigo_Balanca(codigoBarras, layout);
        if (codigoProduto.isEmpty()) {
            avisar(QStringLiteral("Produto ") + codigoProduto
                + QStringLiteral(" pesável nao encontrado para este código de barras."));
            return dados;
        }
    } else {
        codigoProduto = codigoPor(kCodigoBarra, codigoBarras);
        if (codigoProduto.isEmpty()) {
            avisar(QStringLiteral("O Produto nao foi encontrado na consulta por código de barras."));
            return dados;
        }
    }

    const Decimal desconto = descontoClientePorGrupo(codigoCliente, codigoProduto);
    Decimal preco = decimalDigitado(precoUnitario);
    // A typed price other than zero goes before the price of group 1.
    if (preco.isZero())
        preco = precoGrupo1(codigoProduto);
    // The discount lowers the price, a typed one too, when the setting is "S": 10 with 5 percent
    // becomes 10 - 0.5 = 9.5. PercDesconto reports the percentage in both cases, so a filled
    // PercDesconto does not show that the price was reduced.
    if (!desconto.isZero()
        && Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Pedido-DescontoClientePorGrupo"), false)
            == QLatin1String("S"))
        preco = preco - (desconto * preco).dividido(Decimal(100), 8, Arredondamento::MeioParaCima);

    // Only a scale label needs the reading mode: an installation without scales reads its barcodes
    // without being told that scale labels are not configured.
    if (etiqueta) {
        const ModoBalanca modo = Modo_Leitura_Balanca(layout);
        if (modo == ModoBalanca::NaoConfigurado) {
            if (aviso)
                *aviso = { Mensagem_Balanca_Nao_Configurada(), Titulo_Balanca_Nao_Configurada(), true };
            // The typed quantity is not used for a scale label. Without a reading mode it becomes
            // zero, and so does the total, though product and price are still filled in.
            dados.Quantidade = {};
        } else if (modo == ModoBalanca::PeloPeso) {
            dados.Quantidade = Peso_Pelo_Codigo_Balanca(codigoBarras, layout);
        } else {
            const Decimal valor = Valor_Pelo_Codigo_Balanca(codigoBarras, layout);
            // Divides by the price after discount, so this has to come after the price steps; a
            // zero price gives zero quantity instead of a division by zero.
            dados.Quantidade = preco.isZero() ? Decimal() : valor.dividido(preco, 3, Arredondamento::MeioParaCima);
        }
    }
    dados.CodigoProduto = codigoProduto;
    dados.CodigoBarras = codigoBarras;
    dados.PrecoUnitario = preco;
    // Computed from the rounded quantity, not copied from the label: a value of 10.00 at price 3
    // gives 3.333 and a total of 9.999.
    dados.ValorTotal = preco * dados.Quantidade;
    dados.PercDesconto = desconto;
    dados.GrupoPreco = 1;
    return dados;
}

QString Mensagem_Codigo_Barras_No_Campo(const QString& legenda, const Decimal& valor)
{
    // Read from the text: a reading of any length is told, never too long to count.
    const QString digitos = valor.abs().toString().section(QLatin1Char('.'), 0, 0);
    // Whole digits alone count, without sign or decimals: 11 digits pass with an empty message and
    // 12 are refused. The prefix "789" merely chooses the wording that calls the number a barcode.
    if (digitos.size() <= 11)
        return {};
    const QString campo = QLatin1Char('"') + legenda + QLatin1Char('"');
    const QString inicio = digitos.startsWith(QLatin1String("789"))
        ? QStringLiteral("ERRO: Voce está tentando inserir um Código de Barras no campo: ") + campo
            + QStringLiteral(" - MSG-05122015184504||")
        : QStringLiteral("ERRO: Voce está tentando inserir um valor de 12 dígitos ou mais no campo: ") + campo
            + QStringLiteral(" , provavelmente é um código de barras - MSG-05122015184504||");
    return inicio
        + QStringLiteral("Voce tem que focar (clicar) no campo correto para depois passar o leitor de código de "
                         "barras. Este campo nao suporta valores grandes como o de um código de barras de 12 "
                         "dígitos ou mais.");
}

QString Titulo_Codigo_Barras_No_Campo()
{
    return QStringLiteral("ERRO - CAMPO IMPRÓPRIO PARA CÓDIGO DE BARRAS");
}

QString Texto_Codigo_Barras_No_Campo(const QString& digitado)
{
    // Works on the typed text and starts at 10 characters, earlier than the 12 digits of
    // Mensagem_Codigo_Barras_No_Campo. The blanks at both ends are part of the answer.
    return digitado.size() >= 10 && digitado.startsWith(QLatin1String("789")) ? QStringLiteral(" um Código de Barras ")
                                                                              : QString();
}

QString Proximo_Codigo_Produto()
{
    // Branches sharing one product register draw from the remote base's counter, so that their codes
    // never meet.
    const qint64 numero = Filiais_Compartilhadas()
        ? Proximo_Codigo_Produto_MySQL()
        : MostraCampo_Gen(QStringLiteral("ULTIMO_CODIGO_PRODUTO")).toLongLong();
    // Zero stands for failure from both sources and gives an empty code. The remote path has
    // already shown its own error box by then; for the local counter no box is shown here.
    return numero == 0 ? QString() : Gera_Codigo_ComDigito(numero);
}

QString Mensagem_Generator_Produto_Invalido()
{
    return QStringLiteral("Erro ao consultar Generator produto.|Generator \"0\" é inválido.");
}

qint64 Proximo_Codigo_Etiqueta()
{
    return Proximo_Codigo(QStringLiteral("ETIQUETAS"), kCodigo);
}

} // namespace pellurix
