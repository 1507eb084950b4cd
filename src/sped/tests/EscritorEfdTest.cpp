#include "sped/EscritorEfd.h"

#include "sped/LayoutEfd.h"
#include "sped/tests/GabaritoEfd.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ConferenciaSped.h"
#include "testsupport/Literais.h"

#include <QFile>

// The EFD file as the layout fixes it: the bytes of a small file, the records the writer refuses, and the
// independent checker's verdict on the file and on corrupted copies of it.
namespace pellurix::sped {
namespace {

using ::pellurix::teste::t;

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EscritorEfdTest : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        ASSERT_EQ(EfdOk, escritor.Inicia_SPED(pasta(QStringLiteral("SPED")), pasta(QStringLiteral("SPED/Tabelas"))));
    }

    // The records of the golden file up to (not including) the block C, as the record sequence passes them.
    void escreveBloco0()
    {
        ASSERT_EQ(EfdOk,
            escritor.Registro0000({ "017", "0", "01/01/2024", "31/01/2024", t("AÇÃO COMERCIAL LTDA"), "12345678000195",
                "", "GO", "105555555", "5208707", "", "", "A", "1" }));
        ASSERT_EQ(EfdOk, escritor.Registro0001({ "0" }));
        ASSERT_EQ(EfdOk,
            escritor.Registro0150({ "F7", "  FORNECEDOR SETE ", "1058", "11222333000181", "", "123456", "5208707", " ",
                "RUA A", "0", "", "CENTRO" }));
        ASSERT_EQ(EfdOk, escritor.Registro0190({ "UN", "UNIDADE" }));
        ASSERT_EQ(EfdOk,
            escritor.Registro0200({ "P1", "PRODUTO UM", "", "", "UN", "04", "12345678", "", "32", "", "18,00" }));
        ASSERT_EQ(EfdOk, escritor.Registro0400({ "001", "ENTRADAS" }));
        ASSERT_EQ(EfdOk, escritor.Registro0990());
    }

    // From the block C on; `abreBlocoC` false when the test opened it.
    void escreveResto(bool abreBlocoC = true)
    {
        if (abreBlocoC) {
            ASSERT_EQ(EfdOk, escritor.RegistroC001({ "0" }));
        }
        ASSERT_EQ(EfdOk,
            escritor.RegistroC100({ "0", "1", "F7", "55", "00", "1", "123", "", "05/01/2024", "05/01/2024", "24,00",
                "0", "0,00", "0,00", "20,00", "2", "0,00", "0,00", "0,00", "22,00", "3,96", "0,00", "0,00", "0,00", "0",
                "0", "0", "0" }));
        ASSERT_EQ(EfdOk,
            escritor.RegistroC170(
                { "1", "P1", "PRODUTO UM", "2,00000", "UN", "20,00", "0,00", "0", "000", "1102", "001", "22,00",
                    "18,00", "3,96", "0,00", "0,00", "0,00", "0", "", "", "22,00", "0,00", "0,00", "99", "0,00",
                    "0,0000", "0,000", "0,0000", "0,00", "99", "0,00", "0,0000", "0,000", "0,0000", "0,00", "001" }));
        ASSERT_EQ(EfdOk,
            escritor.RegistroC190(
                { "000", "1102", "18,00", "22,00", "22,00", "3,96", "0,00", "0,00", "0,00", "0,00", "" }));
        ASSERT_EQ(EfdOk, escritor.RegistroC990());
        ASSERT_EQ(EfdOk, escritor.RegistroD001({ "1" }));
        ASSERT_EQ(EfdOk, escritor.RegistroD990());
        ASSERT_EQ(EfdOk, escritor.RegistroE001({ "0" }));
        ASSERT_EQ(EfdOk, escritor.RegistroE100({ "01/01/2024", "31/01/2024" }));
        ASSERT_EQ(EfdOk, escritor.RegistroE990());
        ASSERT_EQ(EfdOk, escritor.RegistroG001({ "1" }));
        ASSERT_EQ(EfdOk, escritor.RegistroG990());
        ASSERT_EQ(EfdOk, escritor.RegistroH001({ "1" }));
        ASSERT_EQ(EfdOk, escritor.RegistroH990());
        ASSERT_EQ(EfdOk, escritor.Registro1001({ "1" }));
        ASSERT_EQ(EfdOk, escritor.Registro1990());
        ASSERT_EQ(EfdOk, escritor.Registro9001({ "0" }));
        ASSERT_EQ(EfdOk, escritor.Registro9900());
        ASSERT_EQ(EfdOk, escritor.Registro9990());
        ASSERT_EQ(EfdOk, escritor.Registro9999());
        ASSERT_EQ(EfdOk, escritor.Finaliza_SPED());
    }

    QString erros() const { return QString::fromLatin1(lerArquivo(pasta(QStringLiteral("SPED/Erro.txt")))); }

    EscritorEfd escritor;
};

TEST_F(EscritorEfdTest, EscreveOArquivoByteAByteNoLeiauteEAConferenciaAprova)
{
    escreveBloco0();
    escreveResto();
    const QByteArray arquivo = lerArquivo(pasta(QStringLiteral("SPED/SPED.txt")));
    EXPECT_EQ(t(kEscritorGabarito).toLatin1(), arquivo);
    EXPECT_TRUE(arquivo.contains("A\xC7\xC3O")); // ISO 8859-1, one byte per letter
    EXPECT_EQ(QStringList(), teste::conferirArquivoSped(arquivo));
    EXPECT_TRUE(erros().isEmpty());
}

TEST_F(EscritorEfdTest, RecusaValoresForaDoLeiauteComUmaLinhaEmErroTxtSemGravarORegistro)
{
    escreveBloco0();
    ASSERT_EQ(EfdOk, escritor.RegistroC001({ "0" }));
    const QStringList c190 { "000", "1102", "18,00", "22,00", "22,00", "3,96", "0,00", "0,00", "0,00", "0,00", "" };
    struct Caso {
        const char* nome;
        std::function<int()> chamada;
        const char* motivo;
    };
    const auto c190Com = [&c190](int i, const QString& valor) {
        QStringList v = c190;
        v[i] = valor;
        return v;
    };
    const QList<Caso> casos {
        { "13 valores no 0000",
            [&] {
                return escritor.Registro0000(
                    { "017", "0", "01/01/2024", "31/01/2024", "X", "", "", "GO", "1", "5208707", "", "", "A" });
            },
            "Registro 0000: 13 valores recebidos, 14 esperados" },
        { "data que não existe",
            [&] {
                return escritor.RegistroC100(
                    { "0", "1", "F7", "55", "00", "1", "123", "", "31/02/2024", "05/01/2024", "24,00", "0", "0", "0",
                        "20,00", "2", "0", "0", "0", "22,00", "3,96", "0", "0", "0", "0", "0", "0", "0" });
            },
            "Registro C100, campo 10 (DT_DOC): data inválida, esperada dd/mm/aaaa (31/02/2024)" },
        { "número com letra", [&] { return escritor.RegistroC190(c190Com(3, QStringLiteral("1.5x"))); },
            "Registro C190, campo 5 (VL_OPR): número inválido (1.5x)" },
        { "obrigatório vazio", [&] { return escritor.RegistroC190(c190Com(1, QStringLiteral(" "))); },
            "Registro C190, campo 3 (CFOP): campo obrigatório sem valor" },
        { "dígitos com máscara", [&] { return escritor.RegistroC190(c190Com(1, QStringLiteral("1.102"))); },
            "Registro C190, campo 3 (CFOP): deveria ter só dígitos (1.102)" },
        { "barra vertical no texto", [&] { return escritor.RegistroC190(c190Com(10, QStringLiteral("A|B"))); },
            "campo 12 (COD_OBS): texto com \"|\"" },
        { "fora do ISO 8859-1", [&] { return escritor.RegistroC190(c190Com(10, t("5€"))); }, "campo 12 (COD_OBS)" },
        { "fora do bloco aberto",
            [&] {
                return escritor.RegistroE100({ "01/01/2024", "31/01/2024" });
            },
            "Registro E100: fora do bloco E" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(EfdErro, caso.chamada());
        EXPECT_TRUE(erros().contains(t(caso.motivo))) << erros().toStdString();
    }
    EXPECT_EQ(int(casos.size()), int(erros().count(QStringLiteral("\r\n"))));
    // None of them reached the file: it goes on as if they had not been called.
    escreveResto(false);
    EXPECT_EQ(t(kEscritorGabarito).toLatin1(), lerArquivo(pasta(QStringLiteral("SPED/SPED.txt"))));
}

TEST_F(EscritorEfdTest, ArquivoSemO9999NaoFicaComoSeFosseCompleto)
{
    escreveBloco0();
    ASSERT_EQ(EfdOk, escritor.Finaliza_SPED());
    EXPECT_FALSE(QFile::exists(pasta(QStringLiteral("SPED/SPED.txt"))));
}

TEST(LayoutEfd, CadaRegistroRecebeOsValoresQueAGeracaoPassa)
{
    const QList<std::pair<const char*, int>> argumentos { { "0000", 14 }, { "0001", 1 }, { "0005", 9 }, { "0100", 13 },
        { "0150", 12 }, { "0190", 2 }, { "0200", 11 }, { "0400", 2 }, { "0500", 6 }, { "0990", 0 }, { "C001", 1 },
        { "C100", 28 }, { "C170", 36 }, { "C190", 11 }, { "C990", 0 }, { "D001", 1 }, { "D990", 0 }, { "E001", 1 },
        { "E100", 2 }, { "E110", 14 }, { "E116", 9 }, { "E200", 3 }, { "E210", 14 }, { "E990", 0 }, { "G001", 1 },
        { "G990", 0 }, { "H001", 1 }, { "H990", 0 }, { "1001", 1 }, { "1990", 0 }, { "9001", 1 }, { "9900", 0 },
        { "9990", 0 }, { "9999", 0 } };
    for (const auto& [reg, quantidade] : argumentos) {
        const RegistroEfd* layout = layoutDoRegistro(QString::fromLatin1(reg));
        ASSERT_NE(nullptr, layout) << reg;
        EXPECT_EQ(quantidade, layout->campos.size()) << reg;
    }
}

} // namespace
} // namespace pellurix::sped
