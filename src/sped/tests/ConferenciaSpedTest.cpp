#include "testsupport/ConferenciaSped.h"

#include "sped/tests/GabaritoEfd.h"
#include "testsupport/Literais.h"

#include <gtest/gtest.h>

// The checker that gates the SPED tests: each corruption of a sound file is refused with its reason.
namespace pellurix::sped {
namespace {

using ::pellurix::teste::t;

QByteArray conferenciaGabarito()
{
    return t(kEscritorGabarito).toLatin1();
}

TEST(ConferenciaSped, RecusaCadaDefeitoDoArquivoComOMotivo)
{
    ASSERT_EQ(QStringList(), teste::conferirArquivoSped(conferenciaGabarito()));
    struct Caso {
        const char* nome;
        std::function<QByteArray(QByteArray)> estraga;
        const char* motivo;
    };
    const QList<Caso> casos {
        { "contagem errada por um", [](QByteArray a) { return a.replace("|C990|5|", "|C990|6|"); },
            "C990 declara 6 linhas, o bloco tem 5" },
        { "sem o C990", [](QByteArray a) { return a.replace("|C990|5|\r\n", ""); }, "bloco C não termina pelo C990" },
        { "participante desconhecido", [](QByteArray a) { return a.replace("|C100|0|1|F7|", "|C100|0|1|F8|"); },
            "COD_PART F8 não está no 0150" },
        { "C190 um centavo acima",
            [](QByteArray a) {
                return a.replace("|C190|000|1102|18,00|22,00|22,00|3,96|", "|C190|000|1102|18,00|22,00|22,00|3,97|");
            },
            "NF 123: soma dos C190 difere da soma dos C170" },
        { "linhas em LF", [](QByteArray a) { return a.replace("\r\n", "\n"); }, "linha 1 não termina em CRLF" },
        { "texto em UTF-8", [](QByteArray a) { return a.replace("A\xC7\xC3O", "A\xC3\x87\xC3\x83O"); },
            "linha 1 tem caractere fora do ISO 8859-1" },
        { "campo a menos", [](QByteArray a) { return a.replace("|0190|UN|UNIDADE|", "|0190|UN|"); },
            "registro 0190 com 2 campos, o leiaute tem 3" },
        { "9900 errado", [](QByteArray a) { return a.replace("|9900|C170|1|", "|9900|C170|2|"); },
            "9900 do registro C170 declara 2, o arquivo tem 1" },
        { "unidade desconhecida", [](QByteArray a) { return a.replace("|0190|UN|", "|0190|PC|"); },
            "UNID UN não está no 0190" },
        { "entrada fora do período",
            [](QByteArray a) { return a.replace("|05012024|05012024|22,00|", "|05012024|05022024|22,00|"); },
            "DT_E_S fora do período" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QStringList faltas = teste::conferirArquivoSped(caso.estraga(conferenciaGabarito()));
        EXPECT_TRUE(faltas.join(QLatin1Char('\n')).contains(t(caso.motivo)))
            << faltas.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace pellurix::sped
