/*
 * Turns what is typed or scanned in the item editor into rows of the NF. Field texts are
 * normalized and read as Decimal, and the checks tell the user why a value is refused. The row
 * under change is tracked by three fields of the NF: mode, 1-based position and loaded code.
 * Altera_Item sets them, Grava_Item_No_CDS uses them to choose between rewriting and appending,
 * and PreparaParaNovoItem resets them. The barcode loop bypasses that state and appends its rows
 * directly.
 */
#include "nfe/entry/ItensNF.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

// The decimals typed after the comma.
int casasDigitadas(const QString& texto)
{
    // Counts characters, trailing zeros included: "1,2300" gives 4, and a text without a comma
    // gives 0.
    const int virgula = texto.indexOf(QLatin1Char(','));
    return virgula < 0 ? 0 : int(texto.size()) - virgula - 1;
}

// "1,2300" -> "1,23": at least two decimals, trailing zeros cut.
QString textoComCasas(const Decimal& valor, int minimo)
{
    QString texto = valor.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    int casas = casasDigitadas(texto);
    // A whole number has no comma yet: 5 with a minimum of 2 becomes "5," here and "5,00" after
    // the loop, while a minimum of 0 leaves "5".
    if (casas == 0 && minimo > 0)
        texto += QLatin1Char(',');
    for (; casas < minimo; ++casas)
        texto += QLatin1Char('0');
    return texto;
}

void avisoCodigoBarras(const QString& frase)
{
    ExibeMsg(t("Você informou") + t(" um Código de Barras ") + frase, t("Validação"), MsgInformacao);
}

} // namespace

Decimal StrToFloatLocal(const QString& texto)
{
    QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return {};
    // The dots must go before the comma becomes one, or the decimal point would be removed too:
    // "1.234,56" becomes "1234,56", then "1234.56".
    limpo.remove(QLatin1Char('.'));
    limpo.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(limpo).value_or(Decimal());
}

CampoNormalizado Normaliza_Quantidade(const QString& digitado)
{
    // In this field a typed dot counts as the decimal comma. Left as it is, "1.5" would be read by
    // StrToFloatLocal as 15.
    const QString texto = QString(digitado).replace(QLatin1Char('.'), QLatin1Char(','));
    if (!Texto_Codigo_Barras_No_Campo(texto).isEmpty()) {
        avisoCodigoBarras(t(" campo Quantidade.|Por favor, informe a quantidade novamente."));
        return { QStringLiteral("1"), true };
    }
    if (casasDigitadas(texto) > 4) {
        // Truncated, not rounded, so the quantity never exceeds the typed one: "1,23456" becomes
        // "1,2345". The focus stays so that the user can correct it.
        const Decimal cortado = StrToFloatLocal(texto).arredondado(4, Arredondamento::Truncar);
        ExibeMsg(t("O Limite de casas decimais para o campo quantidade definido pela SEFAZ é de 4 casas. O valor "
                   "será formatado para 4 casas decimais. Você também pode alterar o valor do campo QUANTIDADE."),
            t("Validacao de Quantidade"), MsgInformacao);
        return { textoComCasas(cortado, 0), true };
    }
    return { texto, false };
}

CampoNormalizado Normaliza_Valor_Unitario(const QString& digitado)
{
    if (!Texto_Codigo_Barras_No_Campo(digitado).isEmpty()) {
        avisoCodigoBarras(t(" campo Valor.|Por favor, informe o valor novamente."));
        return { QString(), true };
    }
    if (digitado.trimmed().isEmpty())
        return { QString(), false };
    // Counted on the typed text, because after the rounding below the excess decimals can no
    // longer be seen.
    const int casas = casasDigitadas(digitado);
    // The field, the row, the save and the NF-e item all hold 10 decimals: cutting to 4 here lost the rest.
    const Decimal valor = StrToFloatLocal(digitado).arredondado(10, Arredondamento::MeioParaCima);
    CampoNormalizado r { textoComCasas(valor, 2), false };
    if (casas > 10) {
        ExibeMsg(t("O limite de casas decimais para valor unitário é de 10 casas decimais. || O valor do produto "
                   "será automaticamente formatado. Você também pode alterar o valor do campo VALOR UNITÁRIO."),
            t("Limite de casas decimais"), MsgInformacao);
        r.manterFoco = true;
    }
    return r;
}

int Casas_Exibicao_Preco(const Decimal& preco)
{
    // The price is written without trailing zeros and its decimals counted: 12.345 gives 3, while
    // 10 gives 0 and is raised to 2.
    return std::max(2, casasDigitadas(textoComCasas(preco, 0)));
}

bool Valida_Produto_a_Inserir_no_CDS(const QString& codigo)
{
    if (Executa_Select(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE CODIGO = ?"), { codigo }).next())
        return true;
    ExibeMsg(t("Produto [") + codigo + t("] não encontrado "), QStringLiteral("VALIDANDO PRODUTO"), MsgErro);
    return false;
}

bool Valida_CFOP_a_Inserir_no_CDS(const QString& cfop)
{
    // The code is looked up in the form the register stores; when that form is empty the CFOP is
    // refused without a query.
    const QString armazenado = Cfop_Armazenado(cfop);
    if (!armazenado.isEmpty()
        && Executa_Select(QStringLiteral("SELECT 1 FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"), { armazenado }).next())
        return true;
    ExibeMsg(t("CFOP inexistente! "), QStringLiteral("ERRO CFOP"), MsgErro);
    return false;
}

bool Valida_Qtde_a_Inserir_no_CDS(const QString& nome, const Decimal& quantidade)
{
    // Zero passes; only a negative quantity is refused.
    if (!quantidade.negativo())
        return true;
    ExibeMsg(t("Quantidade ") + textoComCasas(quantidade, 0) + t(" é inválida no item ") + t("[") + nome + t("]"),
        QStringLiteral("VALIDANDO QTDE"), MsgErro);
    return false;
}

bool Valida_ValorUnitario_a_Inserir_no_CDS(const QString& nome, const Decimal& valor)
{
    if (!valor.negativo())
        return true;
    ExibeMsg(t("Vr Unitário ") + textoComCasas(valor, 2) + t(" é inválido no item ") + t("[") + nome + t("]"),
        t("VALIDANDO Vr UNITÁRIO"), MsgErro);
    return false;
}

Decimal Valor_Total_Item(const Decimal& quantidade, const Decimal& valorUnitario)
{
    // An exact half goes to the even digit: 0.5 × 0.25 = 0.125 gives 0.12, where rounding half up
    // would give 0.13. Grava_Item_No_CDS and the barcode loop both take their totals from here, so
    // rows agree however they were entered.
    return (quantidade * valorUnitario).arredondado(2, Arredondamento::MeioParaPar);
}

void PreparaParaNovoItem(NotaEntrada& nota)
{
    // Clearing the code also lets Carrega_Dados_Produto load the same product again for the next
    // item.
    nota.sCodigoItemEmEdicao.clear();
    nota.iRegistroItemEmEdicao = 0;
    nota.sModoEdicaoItem = QStringLiteral("NAVEGANDO");
}

void Grava_Item_No_CDS(NotaEntrada& nota, ItemNF item)
{
    // The total is always recomputed here, so whatever the caller left in VALOR_TOTAL is ignored.
    item.VALOR_TOTAL = Valor_Total_Item(item.QTDE, item.VALOR_UNITARIO);
    // The position is 1-based and 0 means no row. If it does not match an existing row, the item
    // is appended even in change mode.
    if (nota.sModoEdicaoItem == QLatin1String("ALTERANDO_ITEM") && nota.iRegistroItemEmEdicao >= 1
        && nota.iRegistroItemEmEdicao <= nota.itens.size()) {
        ItemNF& atual = nota.itens[nota.iRegistroItemEmEdicao - 1];
        // The row keeps its place in the NF: its ORDEM must be copied before the assignment
        // overwrites it.
        item.ORDEM = atual.ORDEM;
        atual = item;
    } else {
        item.ORDEM = int(nota.itens.size()) + 1;
        nota.itens.append(item);
    }
    PreparaParaNovoItem(nota);
}

bool Considera_Edicao_Item(NotaEntrada& nota)
{
    if (nota.sModoEdicaoItem != QLatin1String("ALTERANDO_ITEM"))
        return false;
    const int r = ExibeMsg(t("Existe um item em edição, você pode gravar o item clicando no botão [Grava Item] ou "
                             "pode cancelar a edição do item clicando no botão [Cancela Edição]. deseja prosseguir "
                             "e cancelar a edição deste item assim mesmo ?"),
        QStringLiteral("ERRO"), MsgPergunta);
    // Any answer but yes keeps the pending change and stops the caller. A yes discards the editor
    // state, and the row itself stays as it was before the change.
    if (r != RespSim)
        return true;
    PreparaParaNovoItem(nota);
    return false;
}

bool Exclui_Item(NotaEntrada& nota, int posicao)
{
    // The pending change is settled first, so no change is still open on a row whose position the
    // removal would shift.
    if (Considera_Edicao_Item(nota) || posicao < 0 || posicao >= nota.itens.size())
        return false;
    nota.itens.removeAt(posicao);
    // Closes the gap left by the removed row; appended rows take ORDEM from the row count and
    // would otherwise repeat a number.
    for (int i = 0; i < nota.itens.size(); ++i)
        nota.itens[i].ORDEM = i + 1;
    return true;
}

bool Altera_Item(NotaEntrada& nota, int posicao)
{
    if (Considera_Edicao_Item(nota) || posicao < 0 || posicao >= nota.itens.size())
        return false;
    nota.iRegistroItemEmEdicao = posicao + 1;
    nota.sModoEdicaoItem = QStringLiteral("ALTERANDO_ITEM");
    // With the row's code marked as loaded, Carrega_Dados_Produto returns false for it, and the
    // row's own price and name are not replaced by those of the register.
    nota.sCodigoItemEmEdicao = nota.itens.at(posicao).CODIGO;
    return true;
}

bool Carrega_Dados_Produto(NotaEntrada& nota, const QString& codigo, ProdutoEntrada& produto)
{
    if (codigo.trimmed().isEmpty() || codigo == nota.sCodigoItemEmEdicao)
        return false;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NOME, MEDIDA, CODIGO_MERCOSUL, ENVIAR_COD_BAR_SEFAZ, "
                                                "CODIGO_BARRA, BENEFICIO_FISC FROM PRODUTOS WHERE CODIGO = ?"),
        { codigo });
    if (!q.next())
        return false;
    produto.codigo = codigo;
    produto.nome = textoDoCampo(q, 0).trimmed();
    produto.medida = textoDoCampo(q, 1).trimmed();
    produto.ncm = textoDoCampo(q, 2).trimmed();
    // The barcode is handed over only when the product is flagged "S" for sending it; otherwise
    // the field is empty.
    produto.codigoBarra = textoDoCampo(q, 3).trimmed() == QLatin1String("S") ? textoDoCampo(q, 4).trimmed() : QString();
    produto.beneficio = textoDoCampo(q, 5).trimmed();
    QSqlQuery preco = Executa_Select(
        QStringLiteral("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = ? AND GRUPO_DE_PRECO = 1"), { codigo });
    produto.preco = preco.next() ? decimalDoCampo(preco, 0) : Decimal();
    // Marked only after a successful load, so an unknown code can be tried again.
    nota.sCodigoItemEmEdicao = codigo;
    return true;
}

bool Produto_Cadastrado(const QString& codigo)
{
    return Executa_Select(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE CODIGO = ?"), { codigo }).next();
}

int Leitura_Codigo_Barras(NotaEntrada& nota, const LeitorCodigoBarras& ler)
{
    int lidos = 0;
    for (;;) {
        const QString resposta = ler();
        const QString quantidadeTexto = resposta.section(QLatin1Char('|'), 0, 0);
        // Everything after the first "|" is the barcode: "3|7891234567895" gives quantity 3. A
        // reply without "|" has an empty barcode and ends the loop.
        const QString codigoBarra = resposta.section(QLatin1Char('|'), 1).trimmed();
        if (codigoBarra.isEmpty())
            break;
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO, NOME, MEDIDA, PCO_VENDA, CLASS_FISCAL FROM "
                                                    "PRODUTOS WHERE CODIGO_BARRA = ?"),
            { codigoBarra });
        if (!q.next()) {
            ExibeMsg(t("[") + codigoBarra + t("]") + t("|") + t("O código de barras não foi encontrado."),
                t("CONSULTAR CÓD. DE BARRAS"), MsgErro);
            // An unknown barcode does not end the session; the next one is read, and it is not
            // counted in the result.
            continue;
        }
        ItemNF item;
        item.CODIGO = textoDoCampo(q, 0).trimmed();
        item.NOME = textoDoCampo(q, 1).trimmed();
        item.UNIDADE = textoDoCampo(q, 2).trimmed();
        item.VALOR_UNITARIO = decimalDoCampo(q, 3);
        item.CLASSIFIC_FISCAL = textoDoCampo(q, 4).trimmed();
        if (codigoBarra.startsWith(QLatin1Char('2'))) {
            // A scale label carries the total value: without a price no quantity can be read from it.
            if (item.VALOR_UNITARIO.isZero()) {
                ExibeMsg(t("[") + codigoBarra + t("]") + t("|")
                        + t("O produto desta etiqueta de balança está sem preço de venda; não é possível calcular "
                            "a quantidade."),
                    t("CONSULTAR CÓD. DE BARRAS"), MsgErro);
                continue;
            }
            // The quantity sent by the reader is ignored for a scale label.
            item.QTDE = Calcula_Qtde_Codigo_Balanca(codigoBarra, item.VALOR_UNITARIO);
        } else {
            item.QTDE = StrToFloatLocal(quantidadeTexto);
        }
        CST_Produto_Por_Reducao_BC(item.CODIGO, item.SITUACAO_TRIB);
        QSqlQuery trib = Executa_Select(QStringLiteral("SELECT PERCENT_REDUC_BC_ICMS FROM PRODUTOS_TRIB WHERE "
                                                       "CODIGO_PRODUTO = ? AND CODIGO_FILIAL = ?"),
            { item.CODIGO, sessao().iCodigoFilial });
        // Without a tax row for this branch the item keeps its default reduction.
        if (trib.next())
            item.REDUCAO_BASE_CALC_ICMS = decimalDoCampo(trib, 0);
        item.VALOR_TOTAL = Valor_Total_Item(item.QTDE, item.VALOR_UNITARIO);
        item.ORDEM = int(nota.itens.size()) + 1;
        nota.itens.append(item);
        ++lidos;
    }
    return lidos;
}

} // namespace pellurix::nfe
