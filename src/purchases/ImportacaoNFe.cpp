/*
 * Turns a supplier's NF-e into purchase lines tied to registered products. The constructor copies
 * the invoice items into m_itens, and Preenche_Fornecedor finds or registers the issuer as a
 * supplier. Matching, whether automatic, by hand or from a given list, goes through Concilia,
 * which puts the product code on the item and appends a product-based copy to m_conciliados. The
 * two lists must change together: an item with a product code has its row in the second, tied by
 * the invoice item number. Counts and totals are worked out from these lists on demand, and the
 * free functions supply the product lookups and the register changes.
 */
#include "purchases/ImportacaoNFe.h"

#include "dfe/core/texto/ChaveAcesso.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix::compras {

namespace {

constexpr int kTamanhoCodigoFornecedor = 20; // PRODUTOS.PESQUISA1, where the code is learned
constexpr int kTamanhoListaDistribuidores = 200; // PRODUTOS.COD_OUTROS_DISTRIBUIDORES
constexpr int kItensListados = 31;

// Reads by position, so the query must select code, name, barcode and PESQUISA1 in that order, as
// kColunasProduto does. With no row the result has an empty codigo, which is how callers recognise
// "not found". The last two fields, the manufacturer code and the distributor list, stay empty
// here.
ProdutoEncontrado primeiroProduto(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(sql, valores);
    if (!q.next())
        return {};
    return { textoDoCampo(q, 0), textoDoCampo(q, 1), textoDoCampo(q, 2), textoDoCampo(q, 3), {}, {} };
}

const QString kColunasProduto = QStringLiteral("SELECT CODIGO, NOME, CODIGO_BARRA, PESQUISA1 FROM PRODUTOS ");

// Builds the working copy of an invoice line. The product code is left unset, so the item starts
// out unmatched.
ItemImportacao itemDaNota(const ItemNFeFornecedor& n)
{
    ItemImportacao i;
    i.item = n.nItem;
    // Cut to the size of PRODUTOS.PESQUISA1, so the later equality search compares codes of the
    // same length: a 23-character code is searched by its first 20.
    i.codigoFornecedor = n.cProd.left(kTamanhoCodigoFornecedor);
    // "SEM GTIN" becomes an empty barcode, which the barcode lookup rejects without a query; kept
    // as text it could match any product registered with those words.
    i.codigoBarra = n.cEAN.compare(QLatin1String("SEM GTIN"), Qt::CaseInsensitive) == 0 ? QString() : n.cEAN;
    i.nomeProduto = n.xProd.toUpper();
    i.ncm = n.NCM;
    i.cfop = n.CFOP;
    // Accents go before the cut, so the six characters kept are those of the plain upper-case
    // text.
    i.unidade = Remove_Acentos_Maiusculas(n.uCom).left(6);
    i.qtde = n.qCom;
    i.valorUnitario = n.vUnCom;
    i.valorTotal = n.vProd;
    // The item's own freight: in a consistent file it is the invoice freight's share of the item.
    i.frete = n.vFrete.value_or(Decimal());
    i.desconto = n.vDesc;
    i.outras = n.vOutro;
    i.aliquotaIcms = n.pICMS;
    i.vrIcms = n.vICMS;
    i.stPst = n.pICMSST;
    i.stVst = n.vICMSST;
    i.aliquotaIpi = n.pIPI;
    i.vrIpi = n.vIPI;
    return i;
}

} // namespace

// A blank barcode returns "not found" before the query; otherwise it could match a product stored
// with an empty one. The other single-product lookups guard their key in the same way.
ProdutoEncontrado Localiza_Produto_Por_Codigo_Barras(const QString& codigoBarra)
{
    if (codigoBarra.trimmed().isEmpty())
        return {};
    return primeiroProduto(kColunasProduto + QStringLiteral("WHERE CODIGO_BARRA = ?"), { codigoBarra.trimmed() });
}

ProdutoEncontrado Localiza_Produto_Por_Pesquisa1(const QString& codigoFornecedor)
{
    if (codigoFornecedor.trimmed().isEmpty())
        return {};
    return primeiroProduto(kColunasProduto + QStringLiteral("WHERE PESQUISA1 = ?"), { codigoFornecedor.trimmed() });
}

ProdutoEncontrado Localiza_Produto_Por_Codigo(const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return {};
    return primeiroProduto(kColunasProduto + QStringLiteral("WHERE CODIGO = ?"), { codigo.trimmed() });
}

ProdutoEncontrado Localiza_Produto_Por_Nome(const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return {};
    return primeiroProduto(kColunasProduto + QStringLiteral("WHERE NOME = ?"), { nome });
}

// Finds candidates by the product's own code, the manufacturer's code or the distributor list. The
// bars make the list search match whole codes: 123 is searched as |123|, which is found in
// |77|123| but not in |4123|. PESQUISA1 is not selected, so that field stays empty in the results.
QList<ProdutoEncontrado> Produtos_Relacionados(const QString& codigoFornecedor)
{
    QList<ProdutoEncontrado> lista;
    if (codigoFornecedor.trimmed().isEmpty())
        return lista;
    // The list is searched for the code between bars as a plain substring: the code is data, never a pattern.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT CODIGO, NOME, CODIGO_BARRA, CODIGO_FABRICANTE, "
                                        "COD_OUTROS_DISTRIBUIDORES FROM PRODUTOS WHERE CODIGO = ? OR "
                                        "CODIGO_FABRICANTE = ? OR POSITION(? IN COD_OUTROS_DISTRIBUIDORES) > 0"),
            { codigoFornecedor, codigoFornecedor, QLatin1Char('|') + codigoFornecedor + QLatin1Char('|') });
    while (q.next())
        lista.append(
            { textoDoCampo(q, 0), textoDoCampo(q, 1), textoDoCampo(q, 2), {}, textoDoCampo(q, 3), textoDoCampo(q, 4) });
    return lista;
}

// Returns true without asking when either side has no barcode or both are equal after trimming.
// The user is asked only when two real barcodes differ, and any answer other than yes gives false.
bool Confirma_Codigo_Barras_Diferente(const ProdutoEncontrado& produto, const ItemImportacao& item)
{
    // "SEM GTIN" is how the register and the NF-e write a product without a barcode.
    const auto semBarras = [](const QString& barras) {
        return barras.trimmed().isEmpty()
            || barras.trimmed().compare(QLatin1String("SEM GTIN"), Qt::CaseInsensitive) == 0;
    };
    if (semBarras(produto.codigoBarra) || semBarras(item.codigoBarra)
        || produto.codigoBarra.trimmed() == item.codigoBarra.trimmed())
        return true;
    // The four values go in through a single arg call, so a product name that happens to contain
    // %3 is not taken for a placeholder.
    return ExibeMsg(
               QStringLiteral("O produto escolhido possui o código de barras diferente do codigo de barras da nota "
                              "fiscal:|Produto consultado Codigo de Barras: %1|Produto consultado "
                              "Nome............: %2||Produto da NF Codigo de Barras.....: %3|Produto da NF "
                              "Nome.................: %4|Deseja incluir mesmo assim o produto?")
                   .arg(produto.codigoBarra, produto.nome, item.codigoBarra, item.nomeProduto),
               QStringLiteral("Validação de Itens"), MsgPergunta)
        == RespSim;
}

// Keeps the list in the form |A|B|. An empty list with code B2 gives |B2|, and |A1| with B2 gives
// |A1|B2|. An empty code, or one already listed, returns the list unchanged. So does a result over
// 200 characters: the new code is left out rather than cut, since a cut code would be a different
// code.
QString Acrescenta_Codigo_Distribuidor(const QString& lista, const QString& codigo)
{
    if (codigo.isEmpty() || Esta_Na_Lista(codigo, lista))
        return lista;
    const QString base = lista.trimmed().isEmpty() ? QStringLiteral("|") : lista.trimmed();
    const QString nova
        = base + (base.endsWith(QLatin1Char('|')) ? QString() : QStringLiteral("|")) + codigo + QLatin1Char('|');
    return nova.size() > kTamanhoListaDistribuidores ? lista : nova;
}

// The column updates and the audit line share one unit of work, committed only after the last of
// them.
void Altera_Produto_Pela_Importacao(const ProdutoEditadoImportacao& produto)
{
    UnidadeDeTrabalho unidade(QStringLiteral("IMPORTACAO DE XML: PRODUTO ALTERADO"));
    const Condicao porCodigo(QStringLiteral("where CODIGO = ?"), { produto.codigo });
    std::vector<std::pair<QString, QString>> colunas { { QStringLiteral("CODIGO_BARRA"), produto.codigoBarra },
        { QStringLiteral("NOME"), produto.nome }, { QStringLiteral("CODIGO_MERCOSUL"), produto.ncm } };
    // An absent measure leaves MEDIDA untouched; a measure that is present but empty is still
    // written.
    if (produto.medida)
        colunas.emplace_back(QStringLiteral("MEDIDA"), *produto.medida);
    for (const auto& [coluna, valor] : colunas)
        AlteraRegistro(QStringLiteral("PRODUTOS"), coluna, valor, porCodigo, unidade);
    Auditoria_Sistema(QStringLiteral("A"),
        QStringLiteral("ALTEROU PRODUTO / ") + produto.nome + QStringLiteral(" - '") + produto.codigo
            + QLatin1Char('\''),
        unidade);
    unidade.commit();
}

bool Medida_Cadastrada(const QString& medida)
{
    return !medida.trimmed().isEmpty()
        && Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS WHERE MEDIDA = ?"), { medida.trimmed() })
               .toInt()
        > 0;
}

ImportacaoNFe::ImportacaoNFe(NFeFornecedor nota)
    : m_nota(std::move(nota))
{
    // Walks m_nota rather than the parameter, which has already been moved from at this point.
    for (const ItemNFeFornecedor& n : m_nota.itens)
        m_itens.append(itemDaNota(n));
}

// Returns true once the supplier's code and name are known, whether found or newly registered. On
// false both members keep their earlier values and, except for a silent abort, the user has been
// told why.
bool ImportacaoNFe::Preenche_Fornecedor()
{
    const EmitenteNFe& e = m_nota.emitente;
    // An alphanumeric CNPJ keeps its letters (upper-cased), a numeric one or a CPF its digits.
    const QString documento = dfe::DocumentoSemMascara(e.cnpj.isEmpty() ? e.cpf : e.cnpj);
    const QString titulo = QStringLiteral("Cadastrar Fornecedor");
    // The SQL strips dots, slashes and hyphens from the stored number, so 12.345.678/0001-95 in
    // the register equals 12345678000195 from the invoice. If several suppliers share the number,
    // the first by CODIGO is used.
    const auto localizar = [&] {
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT CODIGO, NOME FROM FORNECE WHERE "
                                            "UPPER(REPLACE(REPLACE(REPLACE(CGC_CPF, '.', ''), '/', ''), '-', '')) = ? "
                                            "ORDER BY CODIGO"),
                { documento });
        if (!q.next())
            return false;
        m_codigoFornecedor = textoDoCampo(q, 0);
        m_nomeFornecedor = textoDoCampo(q, 1);
        return true;
    };
    try {
        // Must come before the search: an empty number would equal that of any supplier registered
        // with a blank CGC_CPF, and the purchase would go to an unrelated supplier.
        if (documento.isEmpty()) {
            ExibeMsg(QStringLiteral("O emitente da NF-e não tem CNPJ nem CPF: escolha o fornecedor na compra."), titulo,
                MsgAviso);
            return false;
        }
        if (localizar())
            return true;
    } catch (const Erro& erro) {
        // A look-up that failed says nothing of whether the supplier exists: nothing is registered.
        ExibeMsg(QStringLiteral("Não foi possível procurar o fornecedor da NF-e: ") + erro.mensagem(), titulo, MsgErro);
        return false;
    }
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("CADASTRO DE FORNECEDOR PELA IMPORTACAO DE XML"));
        qint64 codigo = 0;
        {
            const TransacaoEmUso emUso(unidade);
            // From the suppliers' generator: two workstations importing at once never take the same code.
            codigo = Proxima_Chave_Generator(
                QStringLiteral("GEN_FORNECE_CODIGO"), QStringLiteral("FORNECE"), QStringLiteral("CODIGO"));
        }
        // The cut name serves as NOME, as FANTASIA, in the audit line and in m_nomeFornecedor, so
        // all four agree.
        const QString nome = e.xNome.left(50);
        // Values pair with the column names by position, so a column added to one list needs its
        // value at the same place in the other.
        InsereRegisto(QStringLiteral("FORNECE"),
            QStringLiteral("CODIGO,NOME,FANTASIA,ENDERECO,BAIRRO,CIDADE,TELEFONE1,CGC_CPF,INSC_ESTADUAL_RG,ESTADO,CEP,"
                           "CODIGO_CIDADE")
                .split(QLatin1Char(',')),
            { codigo, nome, nome, e.xLgr.left(50), e.xBairro.left(30), e.xMun.left(40), e.fone.left(14),
                Mascara_CNPJ_CPF(documento), e.IE.left(25), e.UF.left(2), e.CEP.left(9), e.cMun.left(25) },
            unidade);
        // Without its audit line the supplier is not registered: the throw skips the commit and
        // ends in the message below.
        if (!Auditoria_Sistema(QStringLiteral("I"),
                QStringLiteral("INCLUIU FORNECEDOR / '") + nome + QStringLiteral("' - ") + QString::number(codigo),
                unidade))
            throw Erro(QStringLiteral("a linha de auditoria não foi gravada"));
        unidade.commit();
        // Set only after the commit, so the object does not hold the code of a supplier whose
        // registration failed.
        m_codigoFornecedor = QString::number(codigo);
        m_nomeFornecedor = nome;
        return true;
    } catch (const AbortoSilencioso&) {
        // Caught ahead of the general handler, so this abort ends without a message box.
        return false;
    } catch (const std::exception& erro) {
        // The program's own errors carry their text as a QString; any other exception offers only
        // what(), read here as UTF-8.
        const auto* nosso = dynamic_cast<const Erro*>(&erro);
        ExibeMsg(QStringLiteral("Um erro ocorreu na gravação automática do Fornecedor. Por favor contate o suporte "
                                "técnico com a mensagem: ")
                + (nosso ? nosso->mensagem() : QString::fromUtf8(erro.what())),
            titulo, MsgErro);
        return false;
    }
}

// Tries the rules in a fixed order, and the first hit wins: barcode, supplier code learned in
// PESQUISA1, optionally the product's own code, then exact name. Items already matched are
// skipped, so it can be called again after each change and works only on the rest. It returns how
// many items stay unmatched: with three items, one matched before and one found now by barcode,
// the result is 1.
int ImportacaoNFe::Concilia_Itens_Automaticamente()
{
    // Off unless the setting says S, ignoring case and surrounding spaces. A supplier's code may
    // coincide with an unrelated product's own code, so this rule has to be switched on.
    const bool porCodigo
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("IMPORTACAO_XML_PESQUISA_POR_CODIGO"), false)
              .trimmed()
              .toUpper()
        == QLatin1String("S");
    int restantes = 0;
    for (int i = 0; i < m_itens.size(); ++i) {
        const ItemImportacao item = m_itens.at(i);
        if (item.conciliado())
            continue;
        if (const ProdutoEncontrado p = Localiza_Produto_Por_Codigo_Barras(item.codigoBarra); !p.codigo.isEmpty()) {
            Concilia(i, p);
            continue;
        }
        if (const ProdutoEncontrado p = Localiza_Produto_Por_Pesquisa1(item.codigoFornecedor); !p.codigo.isEmpty()) {
            Concilia(i, p, p.pesquisa1);
            continue;
        }
        // An item matched by an earlier rule is left alone: its matched row would otherwise disagree with it.
        if (porCodigo) {
            if (const ProdutoEncontrado p = Localiza_Produto_Por_Codigo(item.codigoFornecedor); !p.codigo.isEmpty()) {
                Concilia(i, p, p.pesquisa1);
                continue;
            }
        }
        if (const ProdutoEncontrado p = Localiza_Produto_Por_Nome(item.nomeProduto); !p.codigo.isEmpty()) {
            Concilia(i, p);
            continue;
        }
        ++restantes;
    }
    return restantes;
}

// Starts from the invoice item, so quantity, prices and taxes stay as invoiced, while code, name
// and unit become the product's. If the product row is not found, the invoice's unit remains and
// the distributor list starts empty. Nothing is written to the database here.
ItemConciliado ImportacaoNFe::Copia_Item_Conciliado(
    const ItemImportacao& item, const QString& codigo, const QString& nome) const
{
    ItemConciliado c;
    c.dados = item;
    c.dados.codigoProduto = codigo;
    c.dados.nomeProduto = nome;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT MEDIDA, COD_OUTROS_DISTRIBUIDORES FROM PRODUTOS WHERE CODIGO = ?"), { codigo });
    QString lista;
    if (q.next()) {
        c.dados.unidade = textoDoCampo(q, 0);
        lista = textoDoCampo(q, 1);
    }
    QSqlQuery ncm = Executa_Select(
        QStringLiteral("SELECT NUNCA_ATUALIZAR_NCM_COMPRAS, CODIGO_MERCOSUL FROM PRODUTOS WHERE CODIGO_PRODUTO = ?"),
        { codigo });
    // A product flagged S keeps the NCM of its own register; in the other cases the invoice's NCM
    // stays.
    if (ncm.next() && textoDoCampo(ncm, 0) == QLatin1String("S"))
        c.dados.ncm = textoDoCampo(ncm, 1);
    // The supplier's code joins the product's list only in this row, which carries the new text.
    c.codOutrosDistribuidores = Acrescenta_Codigo_Distribuidor(lista, item.codigoFornecedor);
    return c;
}

// The single place where a match is made. It refuses an index out of range, which includes the -1
// from indiceDoItem, an empty product code, and an item already matched, so an item cannot be
// appended twice. To change a match, Remove_Conciliacao has to come first.
bool ImportacaoNFe::Concilia(int indice, const ProdutoEncontrado& produto, const QString& pesquisa1)
{
    if (indice < 0 || indice >= m_itens.size() || produto.codigo.isEmpty() || m_itens.at(indice).conciliado())
        return false;
    // Built before either list is touched: if one of its queries throws, the item is still
    // unmatched and no row was added.
    ItemConciliado c = Copia_Item_Conciliado(m_itens.at(indice), produto.codigo, produto.nome);
    c.pesquisa1 = pesquisa1;
    m_itens[indice].codigoProduto = produto.codigo;
    m_conciliados.append(c);
    return true;
}

// Undoes Concilia in both lists, and also empties the product's PESQUISA1 in a unit of work of its
// own, so that the supplier code does not lead back to it. Returns false when the index is out of
// range or the item has no match.
bool ImportacaoNFe::Remove_Conciliacao(int indice)
{
    if (indice < 0 || indice >= m_itens.size() || !m_itens.at(indice).conciliado())
        return false;
    // Both values are read first because the product code is cleared further down.
    const int item = m_itens.at(indice).item;
    const QString codigo = m_itens.at(indice).codigoProduto;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("IMPORTACAO DE XML: CONCILIACAO EXCLUIDA"));
        AlteraRegistro(QStringLiteral("PRODUTOS"), QStringLiteral("PESQUISA1"), QString(),
            Condicao(QStringLiteral("where CODIGO_PRODUTO = ?"), { codigo }), unidade);
        unidade.commit();
    } catch (const std::exception&) {
        // The code learned stays on the product; the match goes all the same.
    }
    m_itens[indice].codigoProduto.clear();
    // Rows are found by invoice item number, not by index: m_conciliados follows the order of
    // matching, not that of the invoice.
    m_conciliados.removeIf([item](const ItemConciliado& c) { return c.dados.item == item; });
    return true;
}

// The pointer leads into m_conciliados, so it is good only until a match is added or removed. It
// is null for an item without a match.
ItemConciliado* ImportacaoNFe::conciliadoDoItem(int item)
{
    for (ItemConciliado& c : m_conciliados)
        if (c.dados.item == item)
            return &c;
    return nullptr;
}

// Matches one item, given by its invoice number, to a product chosen or registered by hand. The
// result speaks for that item alone, not for the others.
bool ImportacaoNFe::Concilia_Produto_Cadastrado(int item, const QString& codigo, const QString& nome)
{
    if (!Concilia(indiceDoItem(item), ProdutoEncontrado { codigo.trimmed(), nome, {}, {}, {}, {} }))
        return false;
    // A product just registered may also fit other lines of the same invoice, so the remaining
    // items are tried again.
    Concilia_Itens_Automaticamente();
    return true;
}

// Carries a product edit into the matched row only; the item in m_itens keeps the invoice's own
// data. It is refused if the item is unmatched or belongs to a different product by now.
bool ImportacaoNFe::Aplica_Produto_Alterado(
    int item, const QString& codigo, const QString& nome, const QString& ncm, const QString& codigoBarra)
{
    ItemConciliado* c = conciliadoDoItem(item);
    if (!c || c->dados.codigoProduto != codigo.trimmed())
        return false;
    c->dados.nomeProduto = nome;
    c->dados.ncm = ncm;
    c->dados.codigoBarra = codigoBarra;
    return true;
}

// An invoice without items also counts as fully matched.
bool ImportacaoNFe::Todos_Itens_Conciliados() const
{
    return quantidadeNaoConciliados() == 0;
}

int ImportacaoNFe::quantidadeNaoConciliados() const
{
    return int(
        std::count_if(m_itens.cbegin(), m_itens.cend(), [](const ItemImportacao& i) { return !i.conciliado(); }));
}

// Gives invoice item numbers, such as "2, 5, 9", for showing to the user. Up to 31 are written
// out; with 32 or more unmatched, the first 31 are followed by ", ...".
QString ImportacaoNFe::Itens_Nao_Conciliados() const
{
    QStringList numeros;
    int quantos = 0;
    for (const ItemImportacao& i : m_itens) {
        if (i.conciliado())
            continue;
        // The count goes on past the limit, because it decides afterwards whether the ellipsis is
        // added.
        if (++quantos <= kItensListados)
            numeros << QString::number(i.item);
    }
    QString lista = numeros.join(QStringLiteral(", "));
    if (quantos > kItensListados)
        lista += QStringLiteral(", ...");
    return lista;
}

Decimal ImportacaoNFe::totalItensNFe() const
{
    Decimal t;
    for (const ItemImportacao& i : m_itens)
        t += i.valorTotal;
    return t;
}

// Matching does not alter valorTotal, so this sum reaches totalItensNFe once every item is
// matched. With items of 100 and 50 and only the first matched, the totals are 100 here and 150
// there.
Decimal ImportacaoNFe::totalConciliados() const
{
    Decimal t;
    for (const ItemConciliado& c : m_conciliados)
        t += c.dados.valorTotal;
    return t;
}

// Translates an invoice item number into a position in m_itens, the index that Concilia expects;
// -1 when no item has that number.
int ImportacaoNFe::indiceDoItem(int item) const
{
    for (int i = 0; i < m_itens.size(); ++i)
        if (m_itens.at(i).item == item)
            return i;
    return -1;
}

// A snapshot by value, with an empty product code for unmatched items. The unit price goes out as
// text with a decimal comma: 12.5 becomes "12,5".
QList<ItemNFeImportada> ImportacaoNFe::itensNFe() const
{
    QList<ItemNFeImportada> lista;
    for (const ItemImportacao& i : m_itens)
        lista.append({ i.codigoProduto, i.item, i.codigoFornecedor, i.codigoBarra, i.nomeProduto, i.ncm, i.cfop,
            i.unidade, i.valorUnitario.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(',')) });
    return lista;
}

// Applies matches decided elsewhere, as pairs of item number and product code. Entries without a
// code are skipped, and those for unknown or already matched items have no effect, since Concilia
// refuses them.
void ImportacaoNFe::conciliaItensCadastrados(const QList<ProdutoCadastradoNFe>& cadastrados)
{
    for (const ProdutoCadastradoNFe& c : cadastrados) {
        if (c.codigo.isEmpty())
            continue;
        const ProdutoEncontrado p = Localiza_Produto_Por_Codigo(c.codigo);
        // A code the lookup does not find is still matched, but with an empty name in the matched
        // row.
        Concilia(indiceDoItem(c.item), p.codigo.isEmpty() ? ProdutoEncontrado { c.codigo, {}, {}, {}, {}, {} } : p);
    }
}

} // namespace pellurix::compras
