/*
 * Does the product form's database work and builds the texts of its boxes, leaving the form to
 * show them. Carrega_Produto fills the record the form edits, and Clona_Produto turns such a
 * record into a new product. The commands that write do so inside a unit of work whose commit
 * comes last, and answer a FalhaComando built from the exception; an empty optional means success.
 * Exclui_Produto repeats none of the checks of Verifica_Exclusao_Produto, so that call has to come
 * first. The next sequential code relies on Verifica_Codigo_Repetido, whose empty list means that
 * the number is free.
 */
#include "registry/products/ComandosProduto.h"

#include "registry/products/GravacaoProduto.h"
#include "registry/products/PrecosProduto.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {

bool existe(const QString& sql, const QVariantList& valores)
{
    QSqlQuery consulta = Executa_Select(sql, valores);
    return consulta.next();
}

// CFOP codes are held as decimals but shown with a comma and three places: 5.102 becomes "5,102".
// A loaded product therefore carries them as screen text, not as numbers.
QString cfopNaTela(const Decimal& cfop)
{
    return cfop.toString(3).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Shared by both deletes, so a failure shows the same title whichever way the product was being
// deleted.
FalhaComando erroDaTransacao(const std::exception& erro)
{
    return { textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
        QStringLiteral("ERRO EXCLUIR PRODUTO") };
}

// Looks the name up in Firebird's own catalogue, which stores unquoted names in upper case: a name
// passed in lower case would not be found.
bool tabelaExiste(const QString& tabela)
{
    return existe(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), { tabela });
}

} // namespace

// Builds the record from several queries: the product's row, the branch's tax row, the prices and
// the composition. Only a missing product row ends in nullopt; a missing tax row or composition
// leaves those fields at their defaults.
std::optional<RegistroProduto> Carrega_Produto(const QString& codigo)
{
    // The stock column depends on the branch, and a column name cannot be a bound value, so it
    // goes into the SQL text through %1 while the code stays a parameter.
    const QString estoque = Campo_Estoque_Filial();
    // The order of this column list is a contract with the reads below, which go by position. A
    // column added or moved here needs its read added or moved at the same place, or every later
    // field receives its neighbour's value. Both joins are LEFT so that a product without a size
    // or a registered unit still loads.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT P.CODIGO, P.NOME, P.PESQUISA1, P.PESQUISA2, P.CODIGO_MERCOSUL, P.CODIGO_GRUPO, "
            "P.CODIGO_SUB_GRUPO, P.CODIGO_FORNECEDOR, P.CODIGO_GRUPO_COMISSAO, P.CLASS_FISCAL, P.CODIGO_BARRA, "
            "P.CODIGO_FABRICANTE, P.PCO_CUSTO, P.CUSTO_MEDIO, P.PCO_COMPRA, P.PCO_COMPRA_DOLAR, P.ESTOQUE_MINIMO, "
            "P.ESTOQUE_MAXIMO, P.PESO, P.%1, P.OBS1, P.OBS2, P.SUGESTAO, P.TIPO, P.MEDIDA, T.TAMANHO, P.DESATIVADO, "
            "P.ENDERECO, P.PRODUTO_BAIXA, P.QTDE_BAIXA_PROD, P.IMAGEM_PRODUTO, P.CST_PARA_DENTRO, P.CST_PARA_FORA, "
            "P.CSOSN_PARA_DENTRO, P.CSOSN_PARA_FORA, P.CFOP_PADRAO_PARA_DENTRO, P.CFOP_PADRAO_PARA_FORA, "
            "P.CFOP_PADRAO_PARA_EXTERIOR, P.FRACIONAR_QTDE, P.ENVIAR_COD_BAR_SEFAZ, P.POSSUI_TAXA_DE_SERV, "
            "P.NUNCA_ATUALIZAR_NCM_COMPRAS, P.MONOFASICO, P.BENEFICIO_FISC, M.NOME "
            "FROM PRODUTOS P LEFT JOIN TAMANHOS T ON T.CODIGO = P.COD_TAMANHO "
            "LEFT JOIN MEDIDAS M ON M.MEDIDA = P.MEDIDA WHERE P.CODIGO = ?")
            .arg(estoque),
        { codigo });
    if (!q.next())
        return std::nullopt;
    const CamposDaConsulta c(q);
    // Shared by the three lambdas below: each call reads one column and moves on to the next. The
    // statements must stay one read each, in the order of the SELECT, and none may be made
    // conditional.
    int i = 0;
    const auto texto = [&] { return c.texto(i++); };
    const auto numero = [&] { return c.decimal(i++); };
    // Flags are stored as "S"; any other content reads as false.
    const auto sim = [&] { return c.texto(i++) == QLatin1String("S"); };
    RegistroProduto p;
    p.codigo = texto();
    p.nome = texto();
    p.pesquisa1 = texto();
    p.pesquisa2 = texto();
    p.ncm = texto();
    p.grupo = texto();
    p.subGrupo = texto();
    p.fornecedor = texto();
    p.grupoComissao = texto();
    p.classeFiscal = texto();
    p.codigoBarra = texto();
    p.codigoFabricante = texto();
    p.custo = numero();
    p.custoMedio = numero();
    p.precoCompra = numero();
    p.precoCompraDolar = numero();
    p.estoqueMinimo = numero();
    p.estoqueMaximo = numero();
    p.peso = numero();
    // Both fields start from the same column, so that estoqueCarregado keeps the loaded figure
    // when estoque is edited.
    p.estoque = p.estoqueCarregado = numero();
    p.obs1 = texto();
    p.obs2 = texto();
    p.sugestao = texto();
    // Any other stored type shows none: the save then asks for one instead of rewriting it unseen.
    const QString tipo = texto();
    p.tipo = tipo == QLatin1String("P") ? QStringLiteral("PRODUTO")
        : tipo == QLatin1String("S")    ? QStringLiteral("SERVICO")
                                        : QString();
    // Only the unit's key is read here. Its name is the last column of the SELECT, so the key
    // waits in a local until the final read can join the two.
    const QString medida = texto();
    p.tamanho = texto();
    p.desativado = sim();
    p.endereco = texto();
    p.produtoBaixa = texto();
    p.quantidadeBaixa = numero();
    p.imagem = texto();
    p.cstDentro = texto();
    p.cstFora = texto();
    p.csosnDentro = texto();
    p.csosnFora = texto();
    p.cfopDentro = cfopNaTela(numero());
    p.cfopFora = cfopNaTela(numero());
    p.cfopExterior = cfopNaTela(numero());
    p.fracionarQuantidade = sim();
    p.enviarCodigoBarraSefaz = sim();
    p.taxaDeServico = sim();
    p.nuncaAtualizarNcm = sim();
    p.monofasico = sim();
    p.beneficioFiscal = texto();
    // The texto() call takes M.NOME, the last column, so this has to remain the last read of the
    // row. The key is completed to 6 characters before " - ", which puts the name at a fixed
    // position in the text.
    p.unidade = Completa_Espacos_Direita(medida, 6) + QStringLiteral(" - ") + texto();

    // Tax data is kept per product and branch, hence the second key from the session. It is a
    // query of its own because the product may have no row for this branch, and must load all the
    // same.
    QSqlQuery t = Executa_Select(QStringLiteral("SELECT ALIQ_IPI_INTERNA, PERCENT_REDUC_BC_ICMS, ALIQUOTA_FCP, "
                                                "INCIDE_FCP FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ? "
                                                "AND CODIGO_FILIAL = ?"),
        { codigo, sessao().iCodigoFilial });
    if (t.next()) {
        const CamposDaConsulta ct(t);
        p.aliquotaIpi = ct.decimal(0);
        p.reducaoBaseIcms = ct.decimal(1);
        p.aliquotaFcp = ct.decimal(2);
        // This flag is stored as "1", unlike the "S" flags of PRODUTOS, so the sim lambda would
        // not fit here.
        p.incideFcp = ct.texto(3) == QLatin1String("1");
    }
    // The internal rate is the state's, the same for every product (the save writes it back).
    p.aliquotaIcmsInterna = Texto_Aliquota_ICMS(Aliquota_ICMS_Interna_Empresa());
    // Only the linked product's code is stored with the product; its name is looked up for
    // display, and a blank code costs no query.
    if (!p.produtoBaixa.trimmed().isEmpty())
        p.nomeProdutoBaixa = Consulta_Valor_SQL(
            QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = ?"), { p.produtoBaixa.trimmed() })
                                 .toString();
    // The margin shown follows from the current cost.
    p.precos = Carrega_Precos_Produto(codigo, p.custo, false);
    // The LEFT JOIN keeps a composition line even when its sub-product is no longer registered, so
    // the line still shows, without a name.
    QSqlQuery sub = Executa_Select(QStringLiteral("SELECT I.CODIGO_SUB_PRODUTO, I.QTDE_UTILIZADA, S.NOME FROM "
                                                  "SUB_PRODUTO_ITENS I LEFT JOIN SUB_PRODUTO S ON S.CODIGO = "
                                                  "I.CODIGO_SUB_PRODUTO WHERE I.CODIGO_PRODUTO = ?"),
        { codigo });
    while (sub.next())
        p.subProdutos.push_back({ sub.value(0).toString(), decimalDoCampo(sub, 1), sub.value(2).toString() });
    return p;
}

QString Mensagem_Produto_Padrao()
{
    return QStringLiteral(
        "O Produto de codigo \"1.98\" é default (padrão) do sistema e não pode ser excluido / alterado");
}

FalhaComando Falha_Produto_Padrao()
{
    return { Mensagem_Produto_Padrao(), QStringLiteral("ATENÇÃO") };
}

std::optional<FalhaComando> Verifica_Exclusao_Produto(const QString& codigo)
{
    // RDB$DATABASE is Firebird's one-row table, so the query gives one row when either EXISTS
    // holds and none otherwise. The placeholders are positional, which is why the code is passed
    // twice.
    if (existe(
            QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM VEN_ITENS WHERE CODIGO_PRODUTO = ?) "
                           "OR EXISTS (SELECT 1 FROM COM_ITENS WHERE CODIGO_PRODUTO = ?)"),
            { codigo, codigo }))
        return FalhaComando { QStringLiteral(
                                  "Não é possível excluir o produto, pois já existe vendas ou compras para o mesmo."),
            QStringLiteral("EXCLUSÃO DE PRODUTO:") };
    // Tested after the movements, so a default product that already has sales gets the message
    // about sales and purchases, not this one. The trim lets a code padded with blanks still match
    // the constant.
    if (codigo.trimmed() == kProdutoPadrao)
        return Falha_Produto_Padrao();
    return std::nullopt;
}

std::optional<FalhaComando> Exclui_Produto(const QString& codigo, const QString& nome)
{
    try {
        // An exception in any step below skips commit() and lands in the catch, so the deletes and
        // the audit line take effect together or not at all.
        UnidadeDeTrabalho unidade(QStringLiteral("Excluir Produto"));
        // The rows the save writes with the product (prices, tax rows, costs, composition) go with it:
        // the database refuses to leave them without their product.
        for (const char* tabela :
            { "AJUST_EST", "PCO_PROD", "PRODUTOS_TRIB", "CUSTOS_PROD_FINAL", "SUB_PRODUTO_ITENS" })
            ExcluiRegistro(QString::fromLatin1(tabela),
                Condicao(QStringLiteral(" where CODIGO_PRODUTO = ?"), { codigo }), unidade);
        // The product's row goes last, after the rows that refer to it.
        ExcluiRegistro(QStringLiteral("PRODUTOS"), Condicao(QStringLiteral(" where CODIGO = ?"), { codigo }), unidade);
        // Written in the same unit of work, so the audit never tells of a deletion that was not
        // committed. The name comes from the caller and is not read again here.
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU PRODUTO / '") + nome + QStringLiteral("' - ") + codigo, unidade);
        unidade.commit();
    } catch (const std::exception& erro) {
        return erroDaTransacao(erro);
    }
    return std::nullopt;
}

std::optional<FalhaComando> Exclui_Produto_Definitivo(const QString& codigo, const QString& nome)
{
    // The product every service line names stays, whatever the way of deleting.
    if (codigo.trimmed() == kProdutoPadrao)
        return Falha_Produto_Padrao();
    // Tables with rows that name the product. PRODUTOS is not among them: it is deleted after the
    // loop. A new table that refers to products has to be added here, and in the branch on the
    // column name below if its column is not CODIGO_PRODUTO.
    static const char* const movimentos[]
        = { "AJUST_EST", "COM_ITENS", "CUSTOS_PROD_FINAL", "PCO_PROD", "PRODUTOS_TRIB", "SINT_ITENS",
              "SUB_PRODUTO_ITENS", "TRF_ITENS", "TROCA_ITENS", "VEN_GRADE", "VEN_ITENS", "VEN_SERV" };
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Excluir Produto Definitivo"));
        for (const char* tabela : movimentos) {
            const QString nomeTabela = QString::fromLatin1(tabela);
            if (!tabelaExiste(nomeTabela)) // a movement kind this installation does not keep
                continue;
            // VEN_GRADE names its product column differently from the other tables of the list.
            const QString coluna = nomeTabela == QLatin1String("VEN_GRADE") ? QStringLiteral("COD_PRODUTO")
                                                                            : QStringLiteral("CODIGO_PRODUTO");
            ExcluiRegistro(nomeTabela, Condicao(QStringLiteral(" where %1 = ?").arg(coluna), { codigo }), unidade);
        }
        // The stock ledger's rows go through the ledger's own function and not through the table
        // list, but in the same unit of work, before the product's row.
        Apaga_Razao_Do_Produto(unidade, codigo);
        ExcluiRegistro(QStringLiteral("PRODUTOS"), Condicao(QStringLiteral(" where CODIGO = ?"), { codigo }), unidade);
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU PROD E SEUS LCTOS / '") + nome + QStringLiteral("' - ") + codigo, unidade);
        unidade.commit();
    } catch (const std::exception& erro) {
        return erroDaTransacao(erro);
    }
    return std::nullopt;
}

QString Pergunta_Exclusao_Definitiva(const QString& codigo, const QString& nome, bool senhaJaAceita)
{
    const QString lista
        = QStringLiteral(" - VENDAS | - COMPRAS | - TRANSFERÊNCIAS | - DEVOLUÇÕES/TROCAS | - AJUSTES DE ESTOQUE "
                         "| - PREÇOS | - CUSTOS | - TRIBUTOS | - SUB-PRODUTOS ||Tem certeza que deseja prosseguir?");
    const QString produto = QStringLiteral("Esta ação excluirá definitivamente o produto|") + codigo
        + QStringLiteral(" - ") + nome + QStringLiteral("|e todos os seus lançamentos no sistema, tais como:|");
    // Once the password has been accepted the note announcing that it will be asked for is left
    // out; the product and the list of what is lost appear in both texts.
    if (senhaJaAceita)
        return QStringLiteral("Atenção! Deseja realmente excluir este produto e todos os seus lançamentos?||") + produto
            + QLatin1Char('|') + lista;
    return QStringLiteral(
               "Atenção! Deseja realmente excluir este produto e todos os seus lançamentos?|OBS: Será solicitada a "
               "Senha Técnica para prosseguir. A Senha Técnica funcionará até que o cadastro seja fechado.||")
        + produto + lista;
}

std::optional<FalhaComando> Verifica_Tamanho_NCM(const QString& ncm)
{
    // Underscores are dropped before counting, so unfilled positions do not count as typed:
    // "1234____" has 4 characters and is refused, "12345678" has 8 and passes.
    if (QString(ncm).remove(QLatin1Char('_')).trimmed().size() > 7)
        return std::nullopt;
    return FalhaComando { QStringLiteral("O Campo NCM não passou na validação de tamanho, seu tamanho deverá ser "
                                         "exatamente de 8 caracteres"),
        QStringLiteral("VALIDAÇÃO DE NCM") };
}

std::optional<SugestaoAliquota> Sugere_Aliquota_ICMS_Interna()
{
    // FIRST 1 works with ORDER BY P.CODIGO, so the same data gives the same suggestion each time.
    // The conditions on T discard products without a tax row, despite the LEFT JOIN. A null
    // DESATIVADO counts as active, and the literal code excluded is that of kProdutoPadrao.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 P.CODIGO, P.NOME, T.ALIQ_ICMS_INTERNA FROM PRODUTOS P LEFT JOIN PRODUTOS_TRIB T "
                       "ON P.CODIGO = T.CODIGO_PRODUTO WHERE T.CODIGO_FILIAL = ? AND T.ALIQ_ICMS_INTERNA > 0 AND "
                       "P.CODIGO <> '000000001.98' AND COALESCE(P.DESATIVADO,'N') <> 'S' ORDER BY P.CODIGO"),
        { sessao().iCodigoFilial });
    if (!q.next())
        return std::nullopt;
    // The name is cut to 30 characters to keep the question's line short.
    return SugestaoAliquota { q.value(0).toString(), q.value(1).toString().left(30), decimalDoCampo(q, 2) };
}

QString Pergunta_Aliquota_Zerada(const std::optional<SugestaoAliquota>& sugestao)
{
    // Without a product to take a rate from, the question only offers to keep zero; the longer
    // text below also offers the suggested rate, written with two places and a comma.
    if (!sugestao)
        return QStringLiteral("Prezado usuário,|você informou Alíquota de ICMS Interna ZERADA.||Deseja manter a "
                              "ALÍQUOTA ICMS = 0,00%?|");
    return QStringLiteral("Prezado usuário,|você informou Alíquota de ICMS Interna ZERADA.|Deseja manter a ALÍQUOTA "
                          "ICMS = 0,00%, ou então usar a sugerida abaixo:||Produto ")
        + sugestao->codigo + QStringLiteral(" - ") + sugestao->nome + QStringLiteral(" - Alíquota ")
        + sugestao->aliquota.toString(2).replace(QLatin1Char('.'), QLatin1Char(','))
        + QStringLiteral("%|* Alíquota sugerida de acordo com o cadastro do produto acima||Escolha uma das opções "
                         "abaixo:");
}

QString Pergunta_NCM_Nao_Cadastrado()
{
    return QStringLiteral(
        "O código do NCM não foi encontrado na tabela de NCM, deseja cadastrar AUTOMATICAMENTE este NCM "
        "e prosseguir com a gravação deste cadastro de produto ?||Ao clicar em NÃO, significa que "
        "você terá que abrir o cadastro de NCM, cadastrar este NCM manualmente e voltar até esta tela "
        "para gravar o PRODUTO.");
}

RegistroProduto Clona_Produto(const RegistroProduto& origem)
{
    // Starts from a full copy, so whatever is not reset below, such as prices, taxes and
    // composition, passes to the new product. A field added to the record is cloned too unless it
    // is cleared here.
    RegistroProduto clone = origem;
    clone.codigo.clear();
    clone.codigoFabricante.clear();
    clone.codigoBarra.clear();
    // Both stock fields are reset together; clearing only one would leave the clone with a
    // difference between loaded and current stock.
    clone.estoque = clone.estoqueCarregado = clone.precoCompra = clone.custo = clone.custoMedio = Decimal();
    clone.desativado = false;
    clone.estoqueLiberado = true;
    return clone;
}

QString Legenda_Clone(const RegistroProduto& origem)
{
    // Needs the original record: the clone's own code has already been cleared.
    return QStringLiteral("CLONADO DE: ") + origem.codigo + QStringLiteral(" - ") + origem.nome;
}

// Runs one query per column and joins the hits, so a product whose barcode and maker's code both
// match appears on two lines. Callers may test the result for emptiness as well as show it.
QString Verifica_Codigo_Repetido(
    const QString& valor, const QString& modo, bool ignorarProprioCodigo, const QString& codigoNaTela)
{
    struct Coluna {
        const char* coluna;
        const char* rotulo;
    };
    static const Coluna colunas[] = {
        { "CODIGO", "CÓDIGO REPETIDO: " },
        { "CODIGO_BARRA", "CÓDIGO BARRAS REPETIDO: " },
        { "CODIGO_FABRICANTE", "CÓDIGO FÁBRICA REPETIDO: " },
    };
    QString lista;
    for (const Coluna& coluna : colunas) {
        const bool codigo = QLatin1String(coluna.coluna) == QLatin1String("CODIGO");
        // The code column is skipped when the caller asks for it, or when the value is the code on
        // screen, which would otherwise report the product as a repeat of itself.
        if (codigo && (ignorarProprioCodigo || valor == codigoNaTela))
            continue;
        // The value is a pattern: "%" and "_" in it act as wildcards, as in the quick search.
        QString sql = QStringLiteral("SELECT P.CODIGO, P.NOME FROM PRODUTOS P WHERE P.%1 LIKE ?")
                          .arg(QLatin1String(coluna.coluna));
        QVariantList valores { valor };
        // While editing, the product's own barcode and maker's code are no repeats, so its row is
        // left out. The extra value is appended after the pattern because placeholders are bound
        // in order.
        if (!codigo && modo == kModoEdicao) {
            sql += QStringLiteral(" AND P.CODIGO <> ?");
            valores << codigoNaTela;
        }
        QSqlQuery q = Executa_Select(sql, valores);
        // The labels hold accented letters and need fromUtf8; the column names are plain ASCII.
        while (q.next())
            lista += QString::fromUtf8(coluna.rotulo) + q.value(0).toString() + QStringLiteral(" - ")
                + q.value(1).toString() + QStringLiteral("\r\n");
    }
    return lista;
}

QString Pergunta_Codigo_Sequencial_Repetido(const QString& codigo, const QString& repetidos)
{
    return QStringLiteral("Código sequencial repetido (") + codigo
        + QStringLiteral("). Deseja que o sistema gere o próximo código válido?||Caso responda não, o sistema usará "
                         "o código sequencial gerado (")
        + codigo
        + QStringLiteral("),|mas poderá ocorrer conflito com os produtos abaixo durante a venda.||- O código "
                         "sequencial gerado (")
        + codigo + QStringLiteral(") está repetido nos produtos abaixo: \r\n") + repetidos + QStringLiteral("\r\n");
}

// Finds the highest number in use, proposes the next one and asks only if another product uses it
// as barcode or maker's code. With codes "12", "150" and "7891234567890" the highest counted is
// 150, and 151 is proposed.
QString Gera_Proximo_Codigo_Sequencial(const QString& modo, const QString& codigoNaTela)
{
    // Codes with a point are generated ones; ten digits or more are barcodes typed as codes. A code with
    // letters is no number and does not count either.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE POSITION('.', CODIGO) = 0"));
    // Starting at 0 makes 1 the first code when no stored code counts.
    qint64 maior = 0;
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        // The length is taken after trimming. At most nine digits pass, so the conversion to
        // qint64 cannot overflow.
        if (!codigo.isEmpty() && Somente_Numeros(codigo) && codigo.size() < 10)
            maior = std::max(maior, codigo.toLongLong());
    }
    const qint64 candidato = maior + 1;
    // Passing true leaves the code column out of the search: the candidate already lies above the
    // codes counted, so only barcodes and maker's codes matter.
    const auto repetidos
        = [&](qint64 numero) { return Verifica_Codigo_Repetido(QString::number(numero), modo, true, codigoNaTela); };
    const QString lista = repetidos(candidato);
    // The order of the conditions matters: with an empty list the function returns without showing
    // the box. On "Não" the repeated number is returned as it is, the user having seen which
    // products it clashes with.
    if (lista.isEmpty()
        || ExibeMsg(Pergunta_Codigo_Sequencial_Repetido(QString::number(candidato), lista),
               QStringLiteral("Código Repetido"), MsgPergunta)
            == RespNao)
        return QString::number(candidato);
    // The next one tried skips the number right after the repeated one.
    qint64 proximo = candidato + 2;
    // Goes up one at a time, without asking again, until a number has no match. If 151 was
    // repeated and 153 is taken too, 154 is returned.
    while (!repetidos(proximo).isEmpty())
        ++proximo;
    return QString::number(proximo);
}

std::optional<FalhaComando> Zerar_estoque_produtos()
{
    try {
        // On an exception commit() is not reached and the failure is returned for the box.
        UnidadeDeTrabalho unidade;
        // What each product held is recorded as taken out: its stock stays the sum of its ledger rows.
        Zera_Estoques_Da_Filial(unidade, QStringLiteral("PRODUTOS"), sessao().iCodigoFilial,
            { { TipoDocEstoque::Cadastro, 0 }, 0, MotivoEstoque::Cadastro });
        unidade.commit();
        return std::nullopt;
    } catch (const std::exception& erro) {
        return FalhaComando { textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO ZERAR ESTOQUE") };
    }
}

// Call it only after Zerar_estoque_produtos has succeeded. A failure here loses the audit line
// alone, since the stocks were committed in another unit of work.
std::optional<FalhaComando> Audita_Zerar_Estoque()
{
    try {
        UnidadeDeTrabalho unidade;
        Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ZEROU ESTOQUE DE TODOS PRODUTOS"), unidade);
        unidade.commit();
        return std::nullopt;
    } catch (const std::exception& erro) {
        return FalhaComando { textoDoErro(erro)
                + QStringLiteral("|Erro ao tentar Zerar todo o estoque, A Transação será cancelada"),
            QStringLiteral("ERRO ZERAR ESTOQUE") };
    }
}

} // namespace pellurix
