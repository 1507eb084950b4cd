/*
 * Reads the rows of a stored service order from five tables by one key and assembles them into a
 * single document. The row lists are loaded first, and the document is then filled from them:
 * header, client, service and part lines, payments. Part and payment-plan names are not in those
 * rows and are looked up one by one while the lists are walked. It only reads, and opens no
 * transaction of its own.
 */
#include "services/CargaOS.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {
// Builds, for example, "select VS.* from VEN_SERV VS where VS.CHAVE_TABELA = ? order by VS.ORDEM".
// Table and alias are joined into the text and must be literals; the key is bound. Ask for
// ordering only where the table has an ORDEM column.
QList<QSqlRecord> linhas(const char* tabela, const char* apelido, bool ordenar, int chave)
{
    const QString a = QString::fromLatin1(apelido);
    QString sql = QStringLiteral("select ") + a + QStringLiteral(".* from ") + QString::fromLatin1(tabela)
        + QLatin1Char(' ') + a + QStringLiteral(" where ") + a + QStringLiteral(".CHAVE_TABELA = ?");
    if (ordenar)
        sql += QStringLiteral(" order by ") + a + QStringLiteral(".ORDEM");
    QSqlQuery q = Executa_Select(sql, { chave });
    QList<QSqlRecord> registros;
    while (q.next())
        registros << q.record();
    return registros;
}

// Like the three readers below, takes the column by name. A null column, or a name the record
// lacks, raises no error here: it reads as empty text, so a misspelt name goes unnoticed.
QString texto(const QSqlRecord& r, const char* coluna)
{
    return r.value(QString::fromLatin1(coluna)).toString();
}

int inteiro(const QSqlRecord& r, const char* coluna)
{
    return r.value(QString::fromLatin1(coluna)).toInt();
}

Decimal numero(const QSqlRecord& r, const char* coluna)
{
    return decimalDoValor(r.value(QString::fromLatin1(coluna)));
}

QDate dataDe(const QSqlRecord& r, const char* coluna)
{
    return r.value(QString::fromLatin1(coluna)).toDate();
}
} // namespace

DadosOS CarregaDadosParaQuerys(int chave)
{
    // The initialisers follow the field order of DadosOS. All five lists have the same type, so
    // swapping two would still compile and fill the wrong ones.
    return { linhas("VEN_BASIC", "VB", false, chave), linhas("VEN_ORCA", "VO", false, chave),
        linhas("VEN_SERV", "VS", true, chave), linhas("VEN_ITENS", "VI", true, chave),
        linhas("VEN_PLANO", "VP", true, chave) };
}

std::optional<DocumentoOS> Carrega_Documento_OS(int chave)
{
    const DadosOS dados = CarregaDadosParaQuerys(chave);
    // Only the VEN_BASIC row decides whether the order exists; the other four lists may be empty
    // and still give a document.
    if (dados.basico.isEmpty())
        return std::nullopt;
    const QSqlRecord& b = dados.basico.first();
    DocumentoOS d;
    d.chave = chave;
    d.tipo = texto(b, "TIPO_DOC").trimmed();
    d.numero = texto(b, "NR_PED_ORC_OS");
    d.data = dataDe(b, "DATA_EMISSAO");
    d.hora = b.value(QStringLiteral("HORA")).toTime();
    d.filial = inteiro(b, "FILIAL");
    d.vendedor = inteiro(b, "CODIGO_VENDEDOR");
    d.andamento = inteiro(b, "ANDA_OS");
    // Just the letter E means an external place; any other value, blank or null included, reads as
    // false. The delivery address flag works likewise with S.
    d.localExterno = texto(b, "LOCAL_OS").trimmed() == QLatin1String("E");
    d.enderecoEntrega = texto(b, "ENDERECO_ENTREGA_OS").trimmed() == QLatin1String("S");
    d.nrInformado = texto(b, "NR_PED_ORC_OS_INFORMADO");
    d.pesquisa = texto(b, "BUSCA_GENERICA");
    d.descontoPercentual = numero(b, "DESCONTO_PERCENT");
    d.descontoValor = numero(b, "DESCONTO_VALOR");
    d.cliente.codigo = inteiro(b, "CODIGO_CLIENTE");
    d.versao = inteiro(b, "VERSAO");
    d.status = texto(b, "STATUS").trimmed();
    // Without a VEN_ORCA row the client keeps the code set above from VEN_BASIC, and its other
    // fields stay at their defaults.
    if (!dados.cliente.isEmpty()) {
        const QSqlRecord& c = dados.cliente.first();
        ClienteOS& k = d.cliente;
        k.nome = texto(c, "CLIENTE");
        k.nomeFantasia = texto(c, "NOME_FANTASIA");
        k.endereco = texto(c, "ENDERECO");
        k.numero = texto(c, "NUMERO_ENDE");
        k.bairro = texto(c, "BAIRRO");
        k.cidade = texto(c, "CIDADE");
        k.codigoCidade = texto(c, "CODIGO_CIDADE");
        k.estado = texto(c, "ESTADO");
        k.cep = texto(c, "CEP");
        k.fone1 = texto(c, "FONE1");
        k.fone2 = texto(c, "FONE2");
        k.cpfCnpj = texto(c, "CGC_CPF");
        k.inscEstadualRg = texto(c, "INSC_EST_RG");
        k.aniversario = dataDe(c, "DATA_ANIVER");
        k.solicitante = texto(c, "SOLICITOU_SERVICO");
        k.equipamento = texto(c, "OBSERV1");
        k.defeito = texto(c, "OBSERV2");
    }
    for (const QSqlRecord& s : dados.servicos) {
        ItemOS item { inteiro(s, "ORDEM"), QStringLiteral("S"), texto(s, "CODIGO_SERVICO"), texto(s, "DESCRICAO"),
            numero(s, "QTDE"), numero(s, "VALOR_UNITARIO"), inteiro(s, "TECNICO") };
        d.itens << item;
    }
    for (const QSqlRecord& p : dados.itens) {
        const QString codigo = texto(p, "CODIGO_PRODUTO");
        // A service line carries its own stored description, but a part's name is fetched from
        // PRODUTOS at each load, so renaming a product changes how older orders show it. Part
        // lines have no technician, hence the 0.
        const QString nome
            = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
        d.itens << ItemOS { inteiro(p, "ORDEM"), QStringLiteral("P"), codigo, nome, numero(p, "QTDE"),
            numero(p, "VALOR_UNITARIO"), 0 };
    }
    // Services were appended before parts, and a stable sort keeps that order on equal positions:
    // services at 1 and 3 with parts at 2 and 3 come out as service 1, part 2, service 3, part 3.
    std::stable_sort(
        d.itens.begin(), d.itens.end(), [](const ItemOS& a, const ItemOS& b) { return a.ordemItem < b.ordemItem; });
    for (const QSqlRecord& p : dados.planos)
        d.planos << PlanoOS { inteiro(p, "CODIGO_PLANO"),
            MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), texto(p, "CODIGO_PLANO"),
                QStringLiteral("NOME")),
            dataDe(p, "VENCIMENTO"), numero(p, "VALOR"), false };
    return d;
}

} // namespace pellurix
