/*
 * Looks municipalities up by code and by name in a small CSV written to a temporary folder, then
 * repeats the code lookup in an empty folder to see how a missing file is handled.
 */
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/MunicipiosIBGE.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe {
namespace {

TEST(MunicipiosIBGE, BuscaPorCodigoENome)
{
    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("DfxIBGE.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("codigo_ibge,nome,latitude,longitude,capital,codigo_uf\n"
            "5300108,Bras\xc3\xad"
            "lia,-15.7795,-47.9297,1,53\n"
            "3108602,Bras\xc3\xad"
            "lia de Minas,-16.2104,-44.4299,0,31\n");
    // The lookup opens the file by path, so the lines must be flushed first.
    f.close();

    QString uf, nome;
    ObterNomeMunicipioIBGE(5300108, pasta.path(), true, uf, nome);
    EXPECT_EQ(uf, QStringLiteral("DF"));
    EXPECT_EQ(nome, QStringLiteral("Brasília"));
    ObterNomeMunicipioIBGE(9900108, pasta.path(), true, uf, nome); // no such state: not looked up
    EXPECT_EQ(nome, QString());
    // Case and accents do not matter, but the whole name does: "Brasília" alone is another entry.
    EXPECT_EQ(
        ObterCodigoMunicipioIBGE(QStringLiteral("BRASILIA DE MINAS"), QStringLiteral("mg"), pasta.path()), 3108602);
    // The name exists, though not in this state, and the answer is 0.
    EXPECT_EQ(ObterCodigoMunicipioIBGE(QStringLiteral("Brasília"), QStringLiteral("SP"), pasta.path()), 0);

    QTemporaryDir vazia;
    // The third argument chooses between an exception and an empty name when the file is missing.
    EXPECT_THROW(ObterNomeMunicipioIBGE(5300108, vazia.path(), true, uf, nome), EDfxDFeException);
    EXPECT_NO_THROW(ObterNomeMunicipioIBGE(5300108, vazia.path(), false, uf, nome));
    EXPECT_EQ(nome, QString());
}

} // namespace
} // namespace pellurix::dfe
