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
            escritor.Registro0000({ "018", "0", "01/01/2024", "31/01/2024", t("AÇÃO COMERCIAL LTDA"), "12345678000195",
                "", "GO", "105555555", "5208707", "", "", "A", "1" }));
        ASSERT_EQ(EfdOk, escritor.Registro0001({ "0" }));
        ASSERT_EQ(EfdOk,
            escritor.Registro0150({ "F7", "  FORNECEDOR SETE ", "1058", "11222333000181", "", "123456", "5208707", " ",
                "RUA A", "0", "", "CENTRO" }));
        ASSERT_EQ(EfdOk, escritor.Registro0190({ "UN", "UNIDADE" }));
        ASSERT_EQ(EfdOk,
            escritor.Registro0200({ "P1", "PRODUTO UM", "", "", "UN", "04", "12345678", "", "32", "", "18,00", "" }));
        ASSERT_EQ(EfdOk, escritor.Registro0400({ "001", "ENTRADAS" }));
        ASSERT_EQ(EfdOk, escritor.Registro0990());
        ASSERT_EQ(EfdOk, escritor.RegistroB001({ "1" }));
        ASSERT_EQ(EfdOk, escritor.RegistroB990());
    }

    // From the block C on; `abreBlocoC` false when the test opened it.
    void escreveResto(bool abreBlocoC = true)
    {
        if (abreBlocoC) {
            ASSERT_EQ(EfdOk, escritor.RegistroC001({ "0" }));
        }
        ASSERT_EQ(EfdOk,
            escritor.RegistroC100({ "0", "1", "F7", "01", "00", "1", "123", "", "05/01/2024", "05/01/2024", "22,00",
                "0", "0,00", "0,00", "20,00", "2", "2,00", "0,00", "0,00", "22,00", "3,96", "0,00", "0,00", "0,00", "0",
                "0", "0", "0" }));
        ASSERT_EQ(EfdOk,
            escritor.RegistroC170({ "1", "P1", "PRODUTO UM", "2,00000", "UN", "20,00", "0,00", "0", "000", "1102",
                "001", "22,00", "18,00", "3,96", "0,00", "0,00", "0,00", "0", "", "", "22,00", "0,00", "0,00", "99",
                "0,00", "0,0000", "0,000", "0,0000", "0,00", "99", "0,00", "0,0000", "0,000", "0,0000", "0,00", "001",
                "0" }));
        ASSERT_EQ(EfdOk,
            escritor.RegistroC190(
                { "000", "1102", "18,00", "22,00", "22,00", "3,96", "0,00", "0,00", "0,00", "0,00", "" }));
        ASSERT_EQ(EfdOk, escritor.RegistroC990());
        ASSERT_EQ(EfdOk, escritor.RegistroD001({ "1" }));
        ASSERT_EQ(EfdOk, escritor.RegistroD990());
        ASSERT_EQ(EfdOk, escritor.RegistroE001({ "0" }));
        ASSERT_EQ(EfdOk, escritor.RegistroE100({ "01/01/2024", "31/01/2024" }));
        ASSERT_EQ(EfdOk,
            escritor.RegistroE110({ "0", "0", "0", "0", "3,96", "0", "0", "0", "0", "0", "0", "0", "3,96", "0" }));
        ASSERT_EQ(EfdOk, escritor.RegistroE990());
        ASSERT_EQ(EfdOk, escritor.RegistroG001({ "1" }));
        ASSERT_EQ(EfdOk, escritor.RegistroG990());
        ASSERT_EQ(EfdOk, escritor.RegistroH001({ "1" }));
        ASSERT_EQ(EfdOk, escritor.RegistroH990());
        ASSERT_EQ(EfdOk, escritor.RegistroK001({ "1" }));
        ASSERT_EQ(EfdOk, escritor.RegistroK990());
        ASSERT_EQ(EfdOk, escritor.Registro1001({ "0" }));
        ASSERT_EQ(EfdOk, escritor.Registro1010(QStringList(13, QStringLiteral("N"))));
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
                    { "018", "0", "01/01/2024", "31/01/2024", "X", "", "", "GO", "1", "5208707", "", "", "A" });
            },
            "Registro 0000: 13 valores recebidos, 14 esperados" },
        { "data que não existe",
            [&] {
                return escritor.RegistroC100(
                    { "0", "1", "F7", "01", "00", "1", "123", "", "31/02/2024", "05/01/2024", "22,00", "0", "0", "0",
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

TEST_F(EscritorEfdTest, CadaRegistroComOsCamposDaVersaoQueO0000Declara)
{
    // A file of July 2013 (layout 007): no block B, no CEST in 0200, no VL_ABAT_NT in C170.
    ASSERT_EQ(EfdOk, escritor.Inicia_SPED(pasta(QStringLiteral("SPED")), pasta(QStringLiteral("SPED/Tabelas"))));
    struct Caso {
        const char* nome;
        std::function<int()> chamada;
        int esperado;
        const char* motivo;
    };
    const QStringList produto { "P1", "PRODUTO UM", "", "", "UN", "04", "12345678", "", "32", "", "18,00" };
    const QList<Caso> casos {
        { "versão que a tabela não tem",
            [&] {
                return escritor.Registro0000({ "099", "0", "01/07/2013", "31/07/2013", "X", "12345678000195", "", "GO",
                    "1", "5208707", "", "", "A", "1" });
            },
            EfdErro, "Registro 0000, campo 2 (COD_VER): versão de leiaute desconhecida (099)" },
        { "0000 do leiaute 007",
            [&] {
                return escritor.Registro0000({ "007", "0", "01/07/2013", "31/07/2013", "X", "12345678000195", "", "GO",
                    "1", "5208707", "", "", "A", "1" });
            },
            EfdOk, "" },
        { "0200 sem o CEST", [&] { return escritor.Registro0200(produto); }, EfdOk, "" },
        { "0200 com o CEST", [&] { return escritor.Registro0200(produto + QStringList { "" }); }, EfdErro,
            "Registro 0200: 12 valores recebidos, 11 esperados" },
        { "bloco B antes de existir", [&] { return escritor.RegistroB001({ "1" }); }, EfdErro,
            "Registro B001: não existe no leiaute 007" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(caso.esperado, caso.chamada());
        if (caso.esperado == EfdErro) {
            EXPECT_TRUE(erros().contains(t(caso.motivo))) << erros().toStdString();
        }
    }
}

TEST(LayoutEfd, VersaoDoPeriodoECamposDaUltimaVersao)
{
    const QList<std::pair<QDate, const char*>> periodos { { QDate(2013, 3, 1), "007" }, { QDate(2023, 12, 1), "017" },
        { QDate(2024, 1, 1), "018" }, { QDate(2025, 6, 1), "019" } };
    for (const auto& [inicio, codigo] : periodos) {
        const std::optional<VersaoLeiaute> versao = versaoDoPeriodo(inicio);
        ASSERT_TRUE(versao.has_value()) << codigo;
        EXPECT_EQ(QLatin1String(codigo), versao->codigo());
    }
    EXPECT_FALSE(versaoDoPeriodo(QDate(2007, 12, 1)).has_value());
    // Every file of 2019 on carries blocks B and K between the others.
    const QList<QChar> blocos = blocosDaVersao(versaoDoPeriodo(QDate(2019, 1, 1))->numero);
    EXPECT_EQ(QStringLiteral("0BCDEGHK19"), QString(blocos.constData(), blocos.size()));

    // The values the generation passes for each record in the newest layout.
    const int ultima = versoesLeiaute().last().numero;
    const QList<std::pair<const char*, int>> argumentos { { "0000", 14 }, { "0001", 1 }, { "0005", 9 }, { "0100", 13 },
        { "0150", 12 }, { "0190", 2 }, { "0200", 12 }, { "0400", 2 }, { "0500", 6 }, { "0990", 0 }, { "B001", 1 },
        { "B990", 0 }, { "C001", 1 }, { "C100", 28 }, { "C170", 37 }, { "C190", 11 }, { "C990", 0 }, { "D001", 1 },
        { "D990", 0 }, { "E001", 1 }, { "E100", 2 }, { "E110", 14 }, { "E116", 9 }, { "E200", 3 }, { "E210", 14 },
        { "E250", 9 }, { "E990", 0 }, { "G001", 1 }, { "G990", 0 }, { "H001", 1 }, { "H990", 0 }, { "K001", 1 },
        { "K990", 0 }, { "1001", 1 }, { "1010", 13 }, { "1990", 0 }, { "9001", 1 }, { "9900", 0 }, { "9990", 0 },
        { "9999", 0 } };
    for (const auto& [reg, quantidade] : argumentos) {
        const std::optional<RegistroEfd> layout = layoutDoRegistro(QString::fromLatin1(reg), ultima);
        ASSERT_TRUE(layout.has_value()) << reg;
        EXPECT_EQ(quantidade, layout->campos.size()) << reg;
    }
}

} // namespace
} // namespace pellurix::sped
