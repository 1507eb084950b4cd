/*
 * Saves the product form to the database as one unit of work, so that a failure part-way leaves
 * none of it behind. Grava_Produto settles the product's code, then runs the helpers in order:
 * product row and stock, tax rows, prices, composition and, when a rate was typed, the state's
 * rate. The row goes first because the price step updates it again. Each helper writes through the
 * transaction it is given and leaves the commit to Grava_Produto, which may run the whole sequence
 * again after a conflict. The branch in the session chooses the stock column, the tax rows and,
 * when prices are kept by branch, the price rows.
 */
#include "registry/products/GravacaoProduto.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Custos.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <utility>
#include <vector>

namespace pellurix {

namespace {

using Coluna = std::pair<QString, QVariant>;

QVariant decimal(const Decimal& valor)
{
    return QVariant::fromValue(valor);
}

// Flag columns hold the letters S and N; INCIDE_FCP is the exception and gets 1 or 0 in
// valoresTributarios.
QString sn(bool valor)
{
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

// Codes of the classification tables travel bound as integers; a blank one is NULL.
QVariant inteiro(const QString& texto)
{
    // The whole trimmed text must be a number: " 12 " gives 12, while "12 - Bebidas" gives NULL
    // just as a blank does, without an error. The NULL keeps the integer type for the binding.
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(valor) : QVariant(QMetaType::fromType<qint64>());
}

// Tells only whether the query finds a row; the columns it selects are ignored, hence the "SELECT
// 1" of the callers.
bool existeLinha(const char* sql, const QVariantList& valores)
{
    QSqlQuery consulta = Executa_Select(QString::fromLatin1(sql), valores);
    return consulta.next();
}

// Accepts a comma or a point, so "5,102" is stored as 5.102. Blank or unreadable text becomes
// zero, not NULL.
Decimal cfop(const QString& texto)
{
    QString limpo = texto.trimmed();
    limpo.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(limpo).value_or(Decimal());
}

// Takes the code from the front of a list item: "060 - Texto" gives "060". The cut comes before
// the trim, so a leading blank uses up one of the three characters. The CST columns pass "000" as
// the fallback; the CSOSN ones pass none and stay empty.
QString primeiros3(const QString& item, const QString& seVazio = {})
{
    const QString valor = item.left(3).trimmed();
    return valor.isEmpty() ? seVazio : valor;
}

// The form holds the size's text but the product stores its code, so the first five characters are
// looked up in TAMANHOS. A size that is not found there is saved as NULL.
QVariant codigoTamanho(const QString& item)
{
    QSqlQuery consulta
        = Executa_Select(QStringLiteral("SELECT CODIGO FROM TAMANHOS WHERE TAMANHO = ?"), { item.left(5).trimmed() });
    return consulta.next() ? consulta.value(0) : QVariant(QMetaType::fromType<qint64>());
}

// The internal ICMS rate typed in the form; none when the field is blank or holds no number.
std::optional<Decimal> aliquotaDigitada(const QString& texto)
{
    // Blank has to stay distinct from zero: "0" is a typed rate that Grava_Produto also writes to
    // the state's row, while a blank makes it use the company's rate and leave that row alone.
    // Unreadable text counts as blank.
    QString limpo = texto.trimmed();
    limpo.replace(QLatin1Char(','), QLatin1Char('.'));
    if (limpo.isEmpty())
        return std::nullopt;
    return Decimal::parse(limpo);
}

// The columns both the insert and the update write, in the order of the update.
std::vector<Coluna> colunasComuns(const RegistroProduto& p)
{
    // Texts longer than the limits here are cut without a warning. NCM and barcode lose their
    // spaces before the cut, so that spaces do not use up the 8 or 14 characters. The stock and
    // PCO_VENDA are left out on purpose of this list: gravaLinhaProduto handles the stock as a
    // movement and gravaPrecos sets the price. Building the list also queries TAMANHOS.
    return {
        { QStringLiteral("NOME"), p.nome.left(120) },
        { QStringLiteral("PESQUISA1"), p.pesquisa1.left(15) },
        { QStringLiteral("PESQUISA2"), p.pesquisa2.left(15) },
        { QStringLiteral("CODIGO_MERCOSUL"), Retira_Espacos(p.ncm).left(8) },
        { QStringLiteral("CODIGO_GRUPO"), inteiro(p.grupo) },
        { QStringLiteral("CODIGO_SUB_GRUPO"), inteiro(p.subGrupo) },
        { QStringLiteral("CODIGO_FORNECEDOR"), inteiro(p.fornecedor) },
        { QStringLiteral("CLASS_FISCAL"), p.classeFiscal.left(10) },
        { QStringLiteral("CODIGO_FABRICANTE"), p.codigoFabricante.left(16) },
        { QStringLiteral("PCO_CUSTO"), decimal(p.custo) },
        { QStringLiteral("PCO_COMPRA"), decimal(p.precoCompra) },
        { QStringLiteral("PCO_COMPRA_DOLAR"), decimal(p.precoCompraDolar) },
        { QStringLiteral("CUSTO_MEDIO"), decimal(p.custoMedio) },
        { QStringLiteral("ESTOQUE_MINIMO"), decimal(p.estoqueMinimo) },
        { QStringLiteral("ESTOQUE_MAXIMO"), decimal(p.estoqueMaximo) },
        { QStringLiteral("PESO"), decimal(p.peso) },
        { QStringLiteral("OBS1"), p.obs1.left(100) },
        { QStringLiteral("OBS2"), p.obs2.left(100) },
        { QStringLiteral("SUGESTAO"), p.sugestao.left(40) },
        { QStringLiteral("TIPO"), p.tipo.left(1) },
        { QStringLiteral("MEDIDA"), p.unidade.left(6).trimmed() },
        { QStringLiteral("DESATIVADO"), sn(p.desativado) },
        { QStringLiteral("ENDERECO"), p.endereco.left(15) },
        { QStringLiteral("PRODUTO_BAIXA"), p.produtoBaixa.trimmed().left(12) },
        { QStringLiteral("QTDE_BAIXA_PROD"), decimal(p.quantidadeBaixa) },
        { QStringLiteral("IMAGEM_PRODUTO"), p.imagem.left(25) },
        { QStringLiteral("CODIGO_GRUPO_COMISSAO"), inteiro(p.grupoComissao) },
        { QStringLiteral("CST_PARA_DENTRO"), primeiros3(p.cstDentro, QStringLiteral("000")) },
        { QStringLiteral("CST_PARA_FORA"), primeiros3(p.cstFora, QStringLiteral("000")) },
        { QStringLiteral("CSOSN_PARA_DENTRO"), primeiros3(p.csosnDentro) },
        { QStringLiteral("CSOSN_PARA_FORA"), primeiros3(p.csosnFora) },
        { QStringLiteral("CODIGO_BARRA"), Retira_Espacos(p.codigoBarra).left(14) },
        { QStringLiteral("CFOP_PADRAO_PARA_DENTRO"), decimal(cfop(p.cfopDentro)) },
        { QStringLiteral("CFOP_PADRAO_PARA_FORA"), decimal(cfop(p.cfopFora)) },
        { QStringLiteral("CFOP_PADRAO_PARA_EXTERIOR"), decimal(cfop(p.cfopExterior)) },
        { QStringLiteral("COD_TAMANHO"), codigoTamanho(p.tamanho) },
        { QStringLiteral("MONOFASICO"), sn(p.monofasico) },
        { QStringLiteral("FRACIONAR_QTDE"), sn(p.fracionarQuantidade) },
        { QStringLiteral("ENVIAR_COD_BAR_SEFAZ"), sn(p.enviarCodigoBarraSefaz) },
        { QStringLiteral("POSSUI_TAXA_DE_SERV"), sn(p.taxaDeServico) },
        { QStringLiteral("BENEFICIO_FISC"), p.beneficioFiscal },
        { QStringLiteral("NUNCA_ATUALIZAR_NCM_COMPRAS"), sn(p.nuncaAtualizarNcm) },
    };
}

Condicao doProduto(const QString& codigo)
{
    return Condicao(QStringLiteral(" where CODIGO = ?"), { codigo });
}

// Writes nothing when the cost is unchanged. The comparison uses the full values, while the audit
// text shows two decimal places.
void auditaCusto(TDescTransacao& t, const QString& codigo, const Decimal& anterior, const Decimal& novo)
{
    if (anterior == novo)
        return;
    Auditoria_Sistema(QStringLiteral("A"),
        QStringLiteral("ALTEROU CUSTO DO PRODUTO COD: ") + codigo + QStringLiteral(" DE ") + anterior.toString(2)
            + QStringLiteral(" PARA ") + novo.toString(2),
        t);
}

// The stock typed in the register is the register's movement in the ledger.
OrigemEstoque origemCadastro()
{
    return { { TipoDocEstoque::Cadastro, 0 }, 0, MotivoEstoque::Cadastro };
}

// The form's check worked the average cost out from the row as it stood then; a purchase committed since moved it. The
// row taken by this unit, the average is worked out again from it, so the save never puts back the one the purchase
// replaced (with no method configured it is the one typed, as before).
RegistroProduto comCustoMedioDaLinha(TDescTransacao& t, const RegistroProduto& p)
{
    // Works on a copy, so the caller's product keeps the average cost that was typed and a
    // repeated unit starts from the same input.
    RegistroProduto gravado = p;
    // Has to be in place before the SELECT and stay until the calculation is done, so that both
    // run in the unit's transaction and the lock belongs to it.
    const TransacaoEmUso emUso(t);
    QSqlQuery linha
        = Executa_Select(QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE CODIGO = ? WITH LOCK"), { p.codigo });
    // The row is locked when it is fetched, so this read is needed although its value is not used.
    // Calculating before it would let another workstation change the row in between.
    proximaLinha(linha);
    gravado.custoMedio = Calcula_Custo_Medio(p.codigo, sessao().iCodigoFilial, Decimal(), p.custo, p.custoMedio);
    return gravado;
}

// An insertion writes the row in one statement with its opening stock; a change writes the common
// columns one by one and passes the stock to the ledger as a difference. Both audit the change of
// cost and the operation itself in the same transaction.
void gravaLinhaProduto(TDescTransacao& t, const RegistroProduto& p, const QString& modo, const Decimal& custoAnterior)
{
    const QString tabela = QStringLiteral("PRODUTOS");
    const QString estoque = Campo_Estoque_Filial();
    if (modo == kModoInsercao) {
        QStringList colunas { QStringLiteral("CODIGO"), QStringLiteral("CODIGO_PRODUTO"),
            QStringLiteral("DATA_CADASTRO"), estoque };
        // A quantity in the form counts only when the stock field was unlocked; otherwise the
        // product starts at zero.
        const Decimal inicial = p.estoqueLiberado ? p.estoque : Decimal();
        const LinhaEstoque cadastrado { tabela, p.codigo, Parte_Da_Coluna(tabela, inicial), true, inicial };
        QVariantList valores { p.codigo, maiusculas(p.codigo.left(12)), plataforma::hoje(), decimal(cadastrado.delta) };
        for (const auto& [coluna, valor] : colunasComuns(p)) {
            colunas << coluna;
            valores << valor;
        }
        InsereRegisto(tabela, colunas, valores, t);
        // The INSERT above has already put the opening quantity in the stock column, so this
        // records the entry with anotar, where the change below calls mover.
        RazaoEstoque(t).anotar(cadastrado, sessao().iCodigoFilial, origemCadastro());
        auditaCusto(t, p.codigo, custoAnterior, p.custo);
        Auditoria_Sistema(
            QStringLiteral("I"), QStringLiteral("INCLUIU PRODUTO / ") + p.nome + QStringLiteral(" - ") + p.codigo, t);
        return;
    }
    auditaCusto(t, p.codigo, custoAnterior, p.custo);
    // The range is evaluated once, before the first pass: the row is locked and the average cost
    // recalculated before any column is written. The list owns its values, so the temporary
    // product it was built from may go.
    for (const auto& [coluna, valor] : colunasComuns(comCustoMedioDaLinha(t, p)))
        AlteraRegistro(tabela, coluna, valor, doProduto(p.codigo), t);
    // Stock moves on other workstations while this form is open: only the change made here is added.
    if (p.estoqueLiberado && p.estoque != p.estoqueCarregado) {
        // With 10 loaded and 12 typed the movement is +2. If a sale of 3 has meanwhile left 7 in
        // the row, the result is 9; writing the typed 12 would undo the sale.
        const Decimal mudanca = p.estoque - p.estoqueCarregado;
        RazaoEstoque(t).mover({ tabela, p.codigo, Parte_Da_Coluna(tabela, mudanca), true, mudanca },
            sessao().iCodigoFilial, origemCadastro());
    }
    Auditoria_Sistema(
        QStringLiteral("A"), QStringLiteral("ALTEROU PRODUTO / ") + p.nome + QStringLiteral(" - ") + p.codigo, t);
}

// The values must follow the order of colunasTributarias position by position; a column added
// there needs its value here at the same place.
QVariantList valoresTributarios(const RegistroProduto& p, int filial, const Decimal& aliquotaIcms)
{
    return { filial, p.codigo, QStringLiteral("01"), QStringLiteral("01"), decimal(aliquotaIcms),
        decimal(p.aliquotaIpi), decimal(p.reducaoBaseIcms), decimal(p.aliquotaFcp), p.incideFcp ? 1 : 0 };
}

const QStringList& colunasTributarias()
{
    static const QStringList colunas { QStringLiteral("CODIGO_FILIAL"), QStringLiteral("CODIGO_PRODUTO"),
        QStringLiteral("CODIGO_TRIBUTO"), QStringLiteral("CODIGO_TRIBUTO_CONTRIBUINT"),
        QStringLiteral("ALIQ_ICMS_INTERNA"), QStringLiteral("ALIQ_IPI_INTERNA"),
        QStringLiteral("PERCENT_REDUC_BC_ICMS"), QStringLiteral("ALIQUOTA_FCP"), QStringLiteral("INCIDE_FCP") };
    return colunas;
}

// Replaces the tax row of the session's branch by deleting and inserting it, which also covers a
// product that had none. A change to an existing product stops there and leaves the other
// branches' rows as they are.
void gravaTributos(TDescTransacao& t, const RegistroProduto& p, const QString& modo, const Decimal& aliquotaIcms)
{
    const int filial = sessao().iCodigoFilial;
    const QString tabela = QStringLiteral("PRODUTOS_TRIB");
    ExcluiRegistro(
        tabela, Condicao(QStringLiteral(" where CODIGO_PRODUTO = ? AND CODIGO_FILIAL = ?"), { p.codigo, filial }), t);
    InsereRegisto(tabela, colunasTributarias(), valoresTributarios(p, filial, aliquotaIcms), t);
    if (modo != kModoInsercao)
        return;

    // A new product sells in every branch: each gets the same tax row, and the tax codes it names.
    QSqlQuery filiais = Executa_Select(QStringLiteral("SELECT CODIGO FROM FILIAIS WHERE CODIGO <> ?"), { filial });
    // Both lists are read to the end before the loop starts, so no result is still being read
    // while rows are inserted, in TRIBUTOS among others.
    std::vector<int> outras;
    while (filiais.next())
        outras.push_back(filiais.value(0).toInt());
    QSqlQuery tributos
        = Executa_Select(QStringLiteral("SELECT CODIGO, IMPOSTO FROM TRIBUTOS WHERE CODIGO_FILIAL = ?"), { filial });
    std::vector<std::pair<QString, QVariant>> codigosTributo;
    while (tributos.next())
        codigosTributo.emplace_back(tributos.value(0).toString(), QVariant::fromValue(decimalDoCampo(tributos, 1)));
    for (const int outra : outras) {
        // A row the other branch already has is kept, not overwritten.
        if (!existeLinha(
                "SELECT 1 FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ? AND CODIGO_FILIAL = ?", { p.codigo, outra }))
            InsereRegisto(tabela, colunasTributarias(), valoresTributarios(p, outra, aliquotaIcms), t);
        // The list holds the tax codes of the session's branch, whichever the product uses. Only
        // codes missing in the other branch are copied; one it already has keeps its own IMPOSTO.
        for (const auto& [codigo, imposto] : codigosTributo)
            if (!existeLinha("SELECT 1 FROM TRIBUTOS WHERE CODIGO = ? AND CODIGO_FILIAL = ?", { codigo, outra }))
                InsereRegisto(QStringLiteral("TRIBUTOS"),
                    { QStringLiteral("CODIGO"), QStringLiteral("IMPOSTO"), QStringLiteral("CODIGO_FILIAL") },
                    { codigo, imposto, outra }, t);
    }
}

// Replaces the product's price lines in the scope in force: those of the session's branch, or the
// shared ones, whose FILIAL is NULL. Lines of the other scope stay untouched. An empty list still
// deletes the old lines.
void gravaPrecos(TDescTransacao& t, const RegistroProduto& p)
{
    const bool porFilial = Preco_Por_Filial();
    const int filial = sessao().iCodigoFilial;
    const QString tabela = QStringLiteral("PCO_PROD");
    ExcluiRegistro(tabela,
        porFilial ? Condicao(QStringLiteral(" where CODIGO_PRODUTO = ? AND FILIAL = ?"), { p.codigo, filial })
                  : Condicao(QStringLiteral(" where CODIGO_PRODUTO = ? AND FILIAL IS NULL"), { p.codigo }),
        t);
    // PCO_VENDA in the product row repeats the first price line, so the order of the list matters.
    // With no lines it keeps its former value.
    if (!p.precos.empty())
        AlteraRegistro(QStringLiteral("PRODUTOS"), QStringLiteral("PCO_VENDA"), decimal(p.precos.front().preco),
            doProduto(p.codigo), t);
    // Keys come from the shared generator, moved past keys written by other means; two workstations
    // saving at once never take the same key.
    QSqlQuery maior = Executa_Select(QStringLiteral("SELECT MAX(CHAVE) FROM PCO_PROD"));
    if (maior.next())
        Avanca_Generator_Ate(QStringLiteral("CONFIG_GENERATOR"), decimalDoCampo(maior, 0).parteInteira());
    // Must match the condition of the delete above: shared prices are found again by FILIAL IS
    // NULL, so storing a branch number here would leave them behind at the next save and duplicate
    // them.
    const QVariant filialDoPreco = porFilial ? QVariant(filial) : QVariant(QMetaType::fromType<int>());
    // The key travels as an SQL expression, not as a bound value, so the server draws a new number
    // for each line as it is inserted.
    for (const LinhaPrecoProduto& linha : p.precos)
        InsereRegisto(tabela,
            { QStringLiteral("CHAVE"), QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("GRUPO_DE_PRECO"),
                QStringLiteral("PRECO_VENDA"), QStringLiteral("PERC_A_LUCRAR"), QStringLiteral("FILIAL") },
            { QVariant::fromValue(ExpressaoSql { QStringLiteral("NEXT VALUE FOR CONFIG_GENERATOR"), {} }), p.codigo,
                inteiro(linha.grupo), decimal(linha.preco), decimal(linha.margem), filialDoPreco },
            t);
}

// Gives a product without cost rows a starting one: quantity 1, percentages at zero and the
// purchase price as unit cost. The starting row comes before the form's own costs are saved.
void gravaComposicao(TDescTransacao& t, const RegistroProduto& p)
{
    if (!existeLinha("SELECT 1 FROM CUSTOS_PROD_FINAL WHERE CODIGO_PRODUTO = ?", { p.codigo })) {
        InsereRegisto(QStringLiteral("CUSTOS_PROD_FINAL"),
            { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("TIPO_CUSTO"), QStringLiteral("COD_SUB_PRODUTO"),
                QStringLiteral("COD_PLANO_CONTA"), QStringLiteral("QTDE"), QStringLiteral("PCO_COMPRA"),
                QStringLiteral("PERC_FRETE"), QStringLiteral("PERC_ICMS"), QStringLiteral("PERC_ICMS_SUBST"),
                QStringLiteral("PERC_IPI"), QStringLiteral("PERC_OUTRAS_DESP"), QStringLiteral("CUSTO_UNITARIO") },
            { p.codigo, QStringLiteral("SP"), QStringLiteral("1"), 1, decimal(Decimal(1)), decimal(p.precoCompra),
                decimal(Decimal()), decimal(Decimal()), decimal(Decimal()), decimal(Decimal()), decimal(Decimal()),
                decimal(p.precoCompra) },
            t);
        Auditoria_Sistema(QStringLiteral("A"),
            QStringLiteral("ALTEROU CUSTOS DO PRODUTO / ") + p.nome + QStringLiteral(" - ") + p.codigo, t);
    }
    // An empty cost list means nothing to save and keeps the existing rows. The sub-products below
    // behave differently: they are deleted first, so an empty list there removes them all.
    if (!p.custosFinais.isEmpty())
        Grava_Custos_Prod_Final(p.custosFinais, t, p.codigo);
    ExcluiRegistro(
        QStringLiteral("SUB_PRODUTO_ITENS"), Condicao(QStringLiteral(" where CODIGO_PRODUTO = ?"), { p.codigo }), t);
    for (const LinhaSubProduto& linha : p.subProdutos)
        InsereRegisto(QStringLiteral("SUB_PRODUTO_ITENS"),
            { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("CODIGO_SUB_PRODUTO"),
                QStringLiteral("QTDE_UTILIZADA") },
            { p.codigo, linha.codigo.trimmed(), decimal(linha.quantidade) }, t);
}

// The state's internal rate is one per state: the product's rate is the state's (the form shows it so).
QString ufEmpresa()
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Empresa-UF"), false);
}

// Updates the row whose origin and destination are both the company's state. The rate is shared,
// so saving one product with a typed rate changes it for whatever else reads that row.
void gravaAliquotaDoEstado(TDescTransacao& t, const Decimal& aliquotaIcms)
{
    const QString uf = ufEmpresa();
    AlteraRegistro(QStringLiteral("ALIQ_ICMS_INTERESTADUAIS"), QStringLiteral("ALIQ_INTERESTADUAL"),
        decimal(aliquotaIcms), Condicao(QStringLiteral(" where UF_ORIGEM = ? AND UF_DESTINO = ?"), { uf, uf }), t);
}

// Returns the text between the first two bars: "X|PESO|" has them at 1 and 6, which gives the 4
// characters "PESO". With fewer than two bars the result is empty.
QString entrePipes(const QString& texto)
{
    const int inicio = texto.indexOf(QLatin1Char('|'));
    const int fim = inicio < 0 ? -1 : texto.indexOf(QLatin1Char('|'), inicio + 1);
    return fim < 0 ? QString() : texto.mid(inicio + 1, fim - inicio - 1);
}

// Recognises two markers in the error text and names the field that stands between bars after
// them. Other errors are shown with their own text.
QString mensagemDeErro(const QString& erro)
{
    const QString cancelada = QStringLiteral("||A Transação será cancelada.");
    if (erro.contains(QLatin1String("ERRO_BANCO_CODIGO_BARRAS")))
        return QStringLiteral("Você informou um código de barras no campo ") + entrePipes(erro)
            + QStringLiteral(". Por favor, informe novamente.") + cancelada;
    if (erro.contains(QLatin1String("ERRO_BANCO_VALOR_INVALIDO")))
        return QStringLiteral("Valor inválido para o campo ") + entrePipes(erro)
            + QStringLiteral(". Por favor, informe novamente.") + cancelada;
    return erro + QStringLiteral("|A Transação será cancelada.");
}

} // namespace

// Each branch has its own stock column in PRODUTOS: branch 2 uses ESTOQUE_ATUAL_FILIAL2. The
// column must exist before a product can be inserted from that branch.
QString Campo_Estoque_Filial()
{
    return QStringLiteral("ESTOQUE_ATUAL_FILIAL") + QString::number(sessao().iCodigoFilial);
}

// Any value but exactly "S", a missing setting included, means prices shared by the branches.
bool Preco_Por_Filial()
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("GERAL-PRECO_POR_FILIAL"), false)
        == QLatin1String("S");
}

// Returns the second of the two rates looked up and drops the first. For a state paired with
// itself this is the internal rate, which gravaAliquotaDoEstado likewise keeps in
// ALIQ_INTERESTADUAL.
Decimal Aliquota_ICMS_Interna_UF(const QString& ufOrigem, const QString& ufDestino)
{
    Decimal interna;
    Decimal interestadual;
    Busca_Aliquotas_ICMS_Interestaduais(ufOrigem, ufDestino, interna, interestadual);
    return interestadual;
}

Decimal Aliquota_ICMS_Interna_Empresa()
{
    const QString uf = ufEmpresa();
    return Aliquota_ICMS_Interna_UF(uf, uf);
}

// Gives two decimals with a comma, as in "18,00", a form that aliquotaDigitada reads back.
QString Texto_Aliquota_ICMS(const Decimal& aliquota)
{
    return aliquota.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Returns the outcome instead of raising for errors derived from std::exception. On success the
// product keeps its final code; once a code has been assigned, each unsuccessful way out puts back
// the one the form showed.
ResultadoGravacaoProduto Grava_Produto(RegistroProduto& produto, const QString& modo, const Decimal& custoAnterior,
    const ProdutoJaCadastrado& jaCadastrado)
{
    const QString codigoMostrado = produto.codigo;
    if (modo == kModoInsercao) {
        // A number is drawn even when a code was typed, and an empty one stops the insertion in
        // both cases; the typed code then wins. This happens outside the repeated block, so
        // another attempt uses the same code.
        const QString gerado = Proximo_Codigo_Produto();
        if (gerado.isEmpty())
            return { false, Mensagem_Generator_Produto_Invalido(), QStringLiteral("ERRO GENERATOR PRODUTO"), {} };
        if (produto.codigo.trimmed().isEmpty())
            produto.codigo = gerado;
    }
    try {
        const std::optional<Decimal> digitada = aliquotaDigitada(produto.aliquotaIcmsInterna);
        // The product's row is written by other workstations meanwhile (a sale's stock, another save of it, the
        // state's rate by any product's save): a unit that lost such a conflict runs again on what they left.
        ResultadoGravacaoProduto existente;
        // The block may run several times, so it must open its own unit on each pass and keep
        // nothing from a failed one. It returns an empty text once saved, or the existing product
        // that the look-up found.
        existente.produtoExistente = Repete_Se_Conflito([&]() -> QString {
            UnidadeDeTrabalho unidade(QStringLiteral("Gravar Produto"));
            // The look-up runs inside the unit, ahead of the first write, so its locks last until
            // the insertion is committed. It applies to insertions only and may be absent.
            if (modo == kModoInsercao && jaCadastrado) {
                if (QString achado = jaCadastrado(produto, unidade); !achado.isEmpty())
                    return achado; // the unit rolls back: the look-up's locks go with it
            }
            gravaLinhaProduto(unidade, produto, modo, custoAnterior);
            // Without a typed rate the tax rows take the company's current one. The argument of
            // value_or is evaluated in either case, so the company's rate is looked up even when
            // it is not used.
            gravaTributos(unidade, produto, modo, digitada.value_or(Aliquota_ICMS_Interna_Empresa()));
            gravaPrecos(unidade, produto);
            gravaComposicao(unidade, produto);
            // Only a rate really typed reaches the state's row; the fallback would merely write
            // back what was read and could overwrite another workstation's change.
            if (digitada)
                gravaAliquotaDoEstado(unidade, *digitada);
            unidade.commit();
            return {};
        });
        // Nothing was written in this case: the caller gets the product found, and the form its
        // former code.
        if (!existente.produtoExistente.isEmpty()) {
            produto.codigo = codigoMostrado;
            return existente;
        }
    } catch (const AbortoSilencioso&) {
        produto.codigo = codigoMostrado;
        return {};
    } catch (const std::exception& erro) {
        produto.codigo = codigoMostrado;
        return { false, mensagemDeErro(textoDoErro(erro)), QStringLiteral("ERRO GRAVAR PRODUTO"), {} };
    }
    // Moves the baseline once the commit is done. After loading 10 and saving 12, a second save
    // from the same form would otherwise add the +2 again. A failed save leaves the baseline
    // alone, so the difference is still pending.
    produto.estoqueCarregado = produto.estoque;
    return { true, {}, {}, {} };
}

} // namespace pellurix
