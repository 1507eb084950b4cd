/*
 * Keeps the stock ledger, MOV_ESTOQUE, in step with the stock columns of products and
 * sub-products. Movements pass through RazaoEstoque::mover, which changes the column and records
 * the same change through anotar, both in the caller's transaction. Reversals and partial returns
 * do not recompute the stock rules: they sum what the ledger holds for a document, lock the stock
 * rows concerned and move the difference. Each ledger row has two quantities, the exact movement
 * and the rounded part the column took, and both must be carried along. Other functions here zero
 * a branch, delete a product's rows, or fold the rows of chosen documents into balances.
 */
#include "shared/estoque/RazaoEstoque.h"

#include "platform/Relogio.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {

const QString kProdutos = QStringLiteral("PRODUTOS");

// The ledger keeps the unrounded movement with eight places (its column's): a share of a line is cut there.
constexpr int kCasasExato = 8;

QVariant decimal(const Decimal& d)
{
    return QVariant::fromValue(d);
}

} // namespace

// These codes are stored in the ledger and are what the queries below match on. Changing one would
// cut existing rows off from their documents.
QString Codigo_Tipo_Doc_Estoque(TipoDocEstoque tipo)
{
    switch (tipo) {
    case TipoDocEstoque::Venda:
        return QStringLiteral("VEN");
    case TipoDocEstoque::Compra:
        return QStringLiteral("COM");
    case TipoDocEstoque::Ajuste:
        return QStringLiteral("AJU");
    case TipoDocEstoque::Transferencia:
        return QStringLiteral("TRF");
    case TipoDocEstoque::Troca:
        return QStringLiteral("TRC");
    case TipoDocEstoque::Cadastro:
        return QStringLiteral("CAD");
    case TipoDocEstoque::Abertura:
        return QStringLiteral("ABE");
    case TipoDocEstoque::Saldo:
        break;
    }
    return QStringLiteral("SAL");
}

QString Codigo_Motivo_Estoque(MotivoEstoque motivo)
{
    switch (motivo) {
    case MotivoEstoque::Venda:
        return QStringLiteral("VENDA");
    case MotivoEstoque::Cupom:
        return QStringLiteral("CUPOM");
    case MotivoEstoque::OrdemServico:
        return QStringLiteral("OS");
    case MotivoEstoque::NotaFiscal:
        return QStringLiteral("NF");
    case MotivoEstoque::Devolucao:
        return QStringLiteral("DEVOLUCAO");
    case MotivoEstoque::Compra:
        return QStringLiteral("COMPRA");
    case MotivoEstoque::Ajuste:
        return QStringLiteral("AJUSTE");
    case MotivoEstoque::Transferencia:
        return QStringLiteral("TRANSFERENCIA");
    case MotivoEstoque::Estorno:
        return QStringLiteral("ESTORNO");
    case MotivoEstoque::Cadastro:
        return QStringLiteral("CADASTRO");
    case MotivoEstoque::Abertura:
        return QStringLiteral("ABERTURA");
    case MotivoEstoque::Saldo:
        break;
    }
    return QStringLiteral("SALDO");
}

int Casas_Coluna_Estoque(const QString& tabela)
{
    // Any name other than exactly "PRODUTOS" gets two places, so table names read back from the
    // database have to be trimmed before they come here.
    return tabela == kProdutos ? kCasasEstoqueProduto : 2;
}

Decimal Parte_Da_Coluna(const QString& tabela, const Decimal& exato)
{
    // A movement of 2,125 stays 2,125 for a product and becomes 2,13 for a sub-product; -2,125
    // becomes -2,13, so opposite movements still cancel.
    return exato.arredondado(Casas_Coluna_Estoque(tabela), Arredondamento::MeioParaCima);
}

// The insert statement kept between movements. The header only declares this type, which is why
// the destructor is defined further down, where the type is complete.
struct RazaoEstoque::Insercao {
    QSqlQuery comando;
};

RazaoEstoque::RazaoEstoque(TDescTransacao& transacao)
    : m_transacao(transacao)
{
}

RazaoEstoque::~RazaoEstoque() = default;

// Adds the delta to the branch's column and records it. The branch is checked first: a number
// outside 1 to 20 raises before anything is written.
void RazaoEstoque::mover(const LinhaEstoque& linha, int filial, const OrigemEstoque& origem)
{
    const QString coluna = colunaEstoqueDaFilial(filial);
    // A movement too small for the column still reaches the ledger: 0,004 of a sub-product rounds
    // to 0,00 and leaves the column alone, but its exact quantity is recorded. A null column
    // counts as 0, since null plus anything would stay null.
    if (!linha.delta.isZero())
        AlteraRegistro(linha.tabela, coluna,
            QVariant::fromValue(ExpressaoSql {
                QStringLiteral("coalesce(%1, 0) + ?").arg(coluna), { QVariant::fromValue(linha.delta) } }),
            Condicao(QStringLiteral(" where CODIGO = ?"), { linha.codigo }), m_transacao);
    anotar(linha, filial, origem);
}

// Records a movement without touching the stock column; called directly, it leaves the column to
// the caller.
void RazaoEstoque::anotar(const LinhaEstoque& linha, int filial, const OrigemEstoque& origem)
{
    if (linha.delta.isZero() && linha.exato.isZero())
        return;
    exigirTransacaoAberta(m_transacao);
    const TransacaoEmUso emUso(m_transacao);
    // Prepared at the first movement and reused by later ones, so an object that moves nothing
    // prepares nothing.
    if (!m_insercao)
        m_insercao = std::make_unique<Insercao>(Insercao { Cria_Query(QStringLiteral(
            "insert into MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, QTDE_ESTOQUE, "
            "MOMENTO, MOTIVO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) });
    // The code is stored trimmed because Apaga_Razao_Do_Produto looks it up trimmed.
    executar(m_insercao->comando,
        { Codigo_Tipo_Doc_Estoque(origem.documento.tipo), origem.documento.chave, origem.linha, linha.tabela,
            linha.codigo.trimmed(), filial, decimal(linha.exato.arredondado(kCasasExato, Arredondamento::MeioParaCima)),
            decimal(linha.delta), plataforma::agora(), Codigo_Motivo_Estoque(origem.motivo) });
}

bool Documento_No_Razao(const DocumentoEstoque& documento)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select PRIMEIRA_CHAVE from MOV_ESTOQUE_INICIO where TIPO_DOC = ?"),
        { Codigo_Tipo_Doc_Estoque(documento.tipo) });
    // A type with no starting key counts as fully in the ledger. With a starting key of 501,
    // document 500 answers false and 501 true.
    return !q.next() || documento.chave >= q.value(0).toLongLong();
}

// Gives the document's net position per line, table, code and branch, not its single movements. A
// line that took 3 out and got 1 back appears once, as -2.
QList<MovimentoGuardado> Movimentos_Do_Documento(const DocumentoEstoque& documento)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select LINHA, TABELA, CODIGO, FILIAL, sum(QTDE), sum(QTDE_ESTOQUE) from MOV_ESTOQUE where "
                       "CHAVE_DOC = ? and TIPO_DOC = ? group by LINHA, TABELA, CODIGO, FILIAL "
                       "order by LINHA, TABELA, CODIGO, FILIAL"),
        { documento.chave, Codigo_Tipo_Doc_Estoque(documento.tipo) });
    QList<MovimentoGuardado> movimentos;
    while (proximaLinha(q)) {
        MovimentoGuardado m { q.value(0).toInt(), textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed(),
            q.value(3).toInt(), decimalDoCampo(q, 4), decimalDoCampo(q, 5) };
        // What was already fully reversed sums to zero and is dropped, so a later reversal finds
        // nothing to undo. Both quantities are tested because the exact one can remain when the
        // column's part is 0.
        if (!m.exato.isZero() || !m.delta.isZero())
            movimentos << m;
    }
    return movimentos;
}

void Trava_Estoques_Dos_Movimentos(TDescTransacao& transacao, const QList<MovimentoGuardado>& movimentos)
{
    if (movimentos.isEmpty())
        return;
    QStringList produtos, subProdutos;
    for (const MovimentoGuardado& m : movimentos)
        (m.tabela == kProdutos ? produtos : subProdutos) << m.codigo;
    // Handing both lists over in one call keeps the common locking order; locking movement by
    // movement would follow the document's line order and could deadlock.
    Trava_Estoques_Em_Ordem(transacao, produtos, subProdutos);
}

namespace {

// Reads inside the unit's own transaction, so movements it has written but not yet committed are
// counted.
QList<MovimentoGuardado> movimentosNaUnidade(RazaoEstoque& razao, const DocumentoEstoque& documento)
{
    const TransacaoEmUso emUso(razao.transacao());
    return Movimentos_Do_Documento(documento);
}

} // namespace

// Writes the opposite of the net position as new rows and keeps the old ones. The table, code and
// branch come from the ledger, so later changes to a product's composition do not alter what is
// given back. Repeating the call in the same unit moves nothing, as the net is then zero.
void Desfaz_Movimentos_Documento(RazaoEstoque& razao, const DocumentoEstoque& documento, MotivoEstoque motivo)
{
    const QList<MovimentoGuardado> movimentos = movimentosNaUnidade(razao, documento);
    Trava_Estoques_Dos_Movimentos(razao.transacao(), movimentos);
    for (const MovimentoGuardado& m : movimentos)
        razao.mover({ m.tabela, m.codigo, -m.delta, false, -m.exato }, m.filial, { documento, m.linha, motivo });
}

// `total` has to be the quantity the line's net movement still stands for, because parts returned
// earlier are already netted out of it. Example for a product with -1 moved for 3 units, returned
// one at a time: totals 3, 2, 1 leave -0,6667, -0,3333 and 0 in the column, so it gets back
// 0,3333, 0,3334 and 0,3333, exactly 1.
void Devolve_Parte_Da_Linha(RazaoEstoque& razao, const DocumentoEstoque& documento, int linha, const Decimal& parte,
    const Decimal& total, MotivoEstoque motivo)
{
    QList<MovimentoGuardado> movimentos = movimentosNaUnidade(razao, documento);
    movimentos.removeIf([linha](const MovimentoGuardado& m) { return m.linha != linha; });
    Trava_Estoques_Dos_Movimentos(razao.transacao(), movimentos);
    // Returning as much as the total or more gives back what is left and never beyond it. A total
    // of zero or less also lands here, which keeps the division below from meeting a zero.
    const bool tudo = total <= Decimal() || parte >= total;
    for (const MovimentoGuardado& m : movimentos) {
        // What stays moved of the line once `parte` comes back, and the column at that stay's rounding.
        const Decimal fica
            = tudo ? Decimal() : (m.exato * (total - parte)).dividido(total, kCasasExato, Arredondamento::MeioParaCima);
        const Decimal colunaFica = Parte_Da_Coluna(m.tabela, fica);
        // The column moves by the difference between two rounded positions, not by a rounded part;
        // rounding each part by itself would let the thirds above add up to 0,9999.
        razao.mover({ m.tabela, m.codigo, colunaFica - m.delta, false, fica - m.exato }, m.filial,
            { documento, linha, motivo });
    }
}

// Sets the branch's column to zero across the table, with one ledger row for each code that had
// stock. The table name goes into the SQL text, hence the name check before it is used.
void Zera_Estoques_Da_Filial(TDescTransacao& transacao, const QString& tabela, int filial, const OrigemEstoque& origem)
{
    const QString coluna = colunaEstoqueDaFilial(filial);
    exigirNomeSql(tabela);
    // Has to come before the update, since it reads the amounts about to be wiped: a stock of 7 is
    // recorded as -7. A null column fails `<> 0` and gets no row.
    Executa_SQL_Comando(QStringLiteral("insert into MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, "
                                       "QTDE, QTDE_ESTOQUE, MOMENTO, MOTIVO) select ?, ?, ?, ?, CODIGO, ?, -%1, -%1, ?, "
                                       "? from %2 where %1 <> 0")
                            .arg(coluna, tabela),
        transacao,
        { Codigo_Tipo_Doc_Estoque(origem.documento.tipo), origem.documento.chave, origem.linha, tabela, filial,
            plataforma::agora(), Codigo_Motivo_Estoque(origem.motivo) });
    AlteraRegistro(tabela, coluna, QVariant::fromValue(Decimal()), Condicao(), transacao);
}

// Removes the product's rows for every branch and document, but not those of a sub-product that
// has the same code. The stock columns are not changed.
void Apaga_Razao_Do_Produto(TDescTransacao& transacao, const QString& codigo)
{
    Executa_SQL_Comando(QStringLiteral("delete from MOV_ESTOQUE where TABELA = 'PRODUTOS' and CODIGO = ?"), transacao,
        { codigo.trimmed() });
}

std::optional<QDateTime> Inicio_Razao_Estoque()
{
    QSqlQuery q = Executa_Select(QStringLiteral("select max(MOMENTO) from MOV_ESTOQUE_INICIO"));
    // The maximum of an empty table is one null row, so the null test is the one that detects a
    // ledger not yet begun. The latest start is taken, the point by which all the listed types had
    // begun.
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toDateTime();
}

// Sums the column's part, not the exact quantity, so the result can be set against the stock
// column: 10 now with -3 moved means 13 before. Products without movements are absent from the
// result, and a movement exactly at `desde` counts.
QHash<QString, Decimal> Movimentos_Produtos_Desde(const QDateTime& desde, int filial)
{
    // The moment's index leads: a recent day reads the rows since it, whatever the age of the ledger; the branch is
    // compared as a value.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CODIGO, sum(QTDE_ESTOQUE) from MOV_ESTOQUE where MOMENTO >= ? and FILIAL + 0 = ? and "
                       "TABELA = 'PRODUTOS' group by CODIGO"),
        { desde, filial });
    QHash<QString, Decimal> movido;
    while (q.next())
        movido.insert(textoDoCampo(q, 0).trimmed(), decimalDoCampo(q, 1));
    return movido;
}

// Replaces the ledger rows of the chosen documents by one balance row per table, code and branch,
// so the ledger's sums stay the same. Rows of -3, +3 and -2 become a single -2. `selecaoChaves` is
// placed in the SQL as it is and must return exactly one column, the document key.
void Transporta_Movimentos_Estoque(TDescTransacao& transacao, TipoDocEstoque tipo, const QString& selecaoChaves,
    const QVariantList& valores)
{
    struct Soma {
        QString tabela, codigo;
        int filial = 0;
        Decimal exato, delta;
        QDateTime ultimo;
    };
    QList<Soma> somas;
    QList<qint64> chaves;
    const QString codigoTipo = Codigo_Tipo_Doc_Estoque(tipo);
    {
        const TransacaoEmUso emUso(transacao);
        // The documents lead and their rows are reached by their key.
        const QString documentos = QStringLiteral("(select distinct S.CHAVE from (%1) S (CHAVE)) D join MOV_ESTOQUE M on "
                                                  "M.CHAVE_DOC = D.CHAVE and M.TIPO_DOC = ?")
                                       .arg(selecaoChaves);
        // The sums must be read before the deletes below remove their rows. The values of
        // `selecaoChaves` go first because its placeholders stand before the type's in the text.
        QSqlQuery q = Executa_Select(QStringLiteral("select M.TABELA, M.CODIGO, M.FILIAL, sum(M.QTDE), "
                                                    "sum(M.QTDE_ESTOQUE), max(M.MOMENTO) from ")
                + documentos + QStringLiteral(" group by 1, 2, 3 order by 1, 2, 3"),
            valores + QVariantList { codigoTipo });
        while (proximaLinha(q))
            somas.append({ textoDoCampo(q, 0).trimmed(), textoDoCampo(q, 1).trimmed(), q.value(2).toInt(),
                decimalDoCampo(q, 3), decimalDoCampo(q, 4), q.value(5).toDateTime() });
        // Collects only the documents that do have ledger rows, so the deletes skip the others.
        QSqlQuery k = Executa_Select(QStringLiteral("select distinct M.CHAVE_DOC from ") + documentos,
            valores + QVariantList { codigoTipo });
        while (proximaLinha(k))
            chaves << k.value(0).toLongLong();
    }
    for (const qint64 chave : std::as_const(chaves))
        Executa_SQL_Comando(QStringLiteral("delete from MOV_ESTOQUE where CHAVE_DOC = ? and TIPO_DOC = ?"), transacao,
            { chave, codigoTipo });
    const TransacaoEmUso emUso(transacao);
    QSqlQuery insere = Cria_Query(QStringLiteral(
        "insert into MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, QTDE_ESTOQUE, MOMENTO, "
        "MOTIVO) values (?, 0, 0, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Soma& s : std::as_const(somas)) {
        if (s.exato.isZero() && s.delta.isZero())
            continue;
        // The balance keeps the latest moment of the rows it replaces, not the current one;
        // otherwise old movements would show up in Movimentos_Produtos_Desde as made today.
        executar(insere,
            { Codigo_Tipo_Doc_Estoque(TipoDocEstoque::Saldo), s.tabela, s.codigo, s.filial, decimal(s.exato),
                decimal(s.delta), s.ultimo, Codigo_Motivo_Estoque(MotivoEstoque::Saldo) });
    }
}

} // namespace pellurix
