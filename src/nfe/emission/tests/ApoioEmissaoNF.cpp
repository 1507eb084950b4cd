/*
 * Gives the emission tests a database and folder settings to start from, plus helpers that write
 * rows or XML files and read single values back. SetUp builds on the base fixture, and the two
 * insert helpers each commit a unit of work of their own, so a test can call them in sequence
 * before it queries.
 */
#include "nfe/emission/tests/ApoioEmissaoNF.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QDir>
#include <QFile>

namespace pellurix::nfe {

void BaseEmissaoNF::SetUp()
{
    BancoTeste::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the steps below would run on a half-built fixture.
    if (HasFatalFailure())
        return;
    pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
    pastasFiscais().sPastaNFSeLog20 = sessao().sPastaSistema + QStringLiteral("NFSe\\Log20");
    // Derived from the NF-e log folder, so it must come after that folder is set.
    pastasFiscais().sPastaXmlNFe = Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1);
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL DOIS', 'F2', 'S')" });
}

void BaseEmissaoNF::inserirNF(const NFTeste& nf)
{
    UnidadeDeTrabalho u;
    // Series, client, total and the not-cancelled mark are fixed here; an emissao that is not an
    // ISO date becomes an invalid QDate.
    Executa_SQL_Comando(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, "
                                       "CODIGO_CLIENTE, DATA_EMISSAO, VR_TOTAL_LIQUIDO, CANCELADO) VALUES (?, 'NF', ?, ?, "
                                       "1, 1, ?, 10, 'N')"),
        u, { nf.chave, nf.filial, nf.numero, QDate::fromString(nf.emissao, Qt::ISODate) });
    Executa_SQL_Comando(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NOME_CLI, CGC_CPF, CHAVE_NFE, STATUS_NF, "
                                       "OPERACAO) VALUES (?, ?, ?, ?, ?, ?)"),
        u, { nf.chave, nf.nome, nf.documento, nf.chaveNFe, nf.status, nf.operacao });
    u.commit();
}

void BaseEmissaoNF::inserirDuplicata(qint64 chave, const QString& numero, const QString& situacao, const QString& valor)
{
    UnidadeDeTrabalho u;
    Executa_SQL_Comando(QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, SITUACAO, VALOR, "
                                       "DATA_VENCIMENTO) VALUES (?, NEXT VALUE FOR GEN_DUP_REC_ORDEM, ?, ?, ?, "
                                       "'2027-01-14')"),
        u, { numero, chave, situacao, valor });
    u.commit();
}

QString BaseEmissaoNF::gravarXml(int filial, const QString& nome, const QString& texto)
{
    const QString pasta = plataforma::caminhoLocal(Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, filial));
    QDir().mkpath(pasta);
    QFile f(QDir(pasta).filePath(nome));
    // An ASSERT cannot be used in a function that returns a value, so after a failed open the test
    // goes on and still receives the path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
    // The QFile destructor closes the file on return, which flushes the text to disk before the
    // caller reads it.
    return f.fileName();
}

int BaseEmissaoNF::contar(const QString& sql)
{
    // A null or non-numeric result becomes 0, the same as a count of no rows.
    return Consulta_Valor_SQL(sql).toInt();
}

QString BaseEmissaoNF::valor(const QString& sql)
{
    return Consulta_Valor_SQL(sql).toString().trimmed();
}

} // namespace pellurix::nfe
