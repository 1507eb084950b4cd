/*
 * Tests label templates kept in the database, from listing them to the EPL text sent to the
 * printer and back to saving edits. Template 900 and its five fields are planted once per test;
 * modelo() and Campos_Modelo_Etiqueta read them, and the header and field builders are checked
 * alone before Gera_Arquivo_Etiqueta is checked on whole files. In label mode that function is
 * called once per column on the same file, in column order, because each call adds its part at the
 * end. The expected bytes follow directly from the planted rows.
 */
#include "registry/products/ModelosEtiqueta.h"
#include "registry/products/tests/EtiquetasTeste.h"

namespace pellurix {
namespace {

// The horizontal positions of the two columns differ in each field, so output built from the wrong
// column shows up. PADRAO is 'N' because the list leaves out base templates, and the stored header
// says S9 and D9 while speed and temperature are 0, which shows that the columns win over the
// header text.
class ModelosEtiqueta : public EtiquetasBanco {
protected:
    void SetUp() override
    {
        EtiquetasBanco::SetUp();
        // A 2-column template: product (20 characters, second line at 40), barcode, price, unit, fixed text.
        executarSql({ "INSERT INTO ETIQUETAS (CODIGO, NOME, MODELO_BASE, IMPRESSORA_BASE, LINGUAGEM, CARREIRAS, PADRAO, "
                      "TEMPERATURA, VELOCIDADE, HEADER, FILIAL) VALUES (900, 'TESTE', '03', 'ZD220T', 'EPL', 2, 'N', 0, 0, "
                      "'I8,A,001 Q192,024 q831 rN S9 D9 ZT JF OD R0,0 f100 N', 0)",
            "INSERT INTO ETIQUETA_CAMPOS (CODIGO, CODIGO_ETIQUETA, TIPO, ORDEM, PROD_MAX_CHAR, PROD_LINHA2_VERT, FONTE, "
            "FONTE_TAM_VERT, FONTE_TAM_HORI, ROTACAO, C1_VERTICAL, C1_HORIZONTAL, C2_VERTICAL, C2_HORIZONTAL) VALUES "
            "(9001, 900, 'PRODUTO', 1, 20, 40, 2, 1, 1, 0, 15, 20, 5, 1000)",
            "INSERT INTO ETIQUETA_CAMPOS (CODIGO, CODIGO_ETIQUETA, TIPO, ORDEM, BARRAS_ALTURA, BARRAS_TAM_ESTREITA, "
            "BARRAS_TAM_LARGA, BARRAS_IMPCOD, ROTACAO, C1_VERTICAL, C1_HORIZONTAL, C2_VERTICAL, C2_HORIZONTAL) VALUES "
            "(9002, 900, 'BARRAS', 1, 50, 2, 6, 'S', 0, 15, 20, 60, 300)",
            "INSERT INTO ETIQUETA_CAMPOS (CODIGO, CODIGO_ETIQUETA, TIPO, ORDEM, FONTE, FONTE_TAM_VERT, FONTE_TAM_HORI, "
            "ROTACAO, C1_VERTICAL, C1_HORIZONTAL, C2_VERTICAL, C2_HORIZONTAL) VALUES "
            "(9003, 900, 'PRECO', 1, 3, 2, 1, 2, 100, 7, 100, 307)",
            "INSERT INTO ETIQUETA_CAMPOS (CODIGO, CODIGO_ETIQUETA, TIPO, ORDEM, TEXTO_FIXO, FONTE, FONTE_TAM_VERT, "
            "FONTE_TAM_HORI, ROTACAO, C1_VERTICAL, C1_HORIZONTAL, C2_VERTICAL, C2_HORIZONTAL) VALUES "
            "(9004, 900, 'TEXTO', 2, 'OFERTA', 1, 1, 1, 0, 130, 7, 130, 307)",
            "INSERT INTO ETIQUETA_CAMPOS (CODIGO, CODIGO_ETIQUETA, TIPO, ORDEM, FONTE, FONTE_TAM_VERT, FONTE_TAM_HORI, "
            "ROTACAO, C1_VERTICAL, C1_HORIZONTAL, C2_VERTICAL, C2_HORIZONTAL) VALUES "
            "(9005, 900, 'UNIDADE', 1, 1, 1, 1, 0, 150, 7, 150, 307)" });
    }

    // Reads the template from the database at each call, so after a save it shows what was really
    // stored. If 900 is missing, it records a failure and returns an empty template, since
    // GoogleTest's fatal assertions cannot be used in a function that returns a value.
    ModeloEtiqueta modelo() const
    {
        for (const ModeloEtiqueta& m : Lista_Modelos_Etiqueta()) {
            if (m.codigo == 900)
                return m;
        }
        ADD_FAILURE() << "template 900 not listed";
        return {};
    }
};

TEST_F(ModelosEtiqueta, ListaSemOsModelosBase)
{
    executarSql({ "INSERT INTO ETIQUETAS (CODIGO, NOME, PADRAO) VALUES (901, 'NULO', NULL)" });
    QList<int> codigos;
    for (const ModeloEtiqueta& m : Lista_Modelos_Etiqueta())
        codigos << m.codigo;
    EXPECT_TRUE(codigos.contains(900));
    EXPECT_FALSE(codigos.contains(901)); // NULL is not "other than S" in the database
    EXPECT_FALSE(codigos.contains(1)); // the shipped base template
    EXPECT_TRUE(codigos.contains(101)); // and its usable copy
    EXPECT_TRUE(std::is_sorted(codigos.begin(), codigos.end()));
    // The other tests pick fields by index, so this order matters: it matches the field codes 9001
    // to 9005 and not ORDEM, which is 2 for the text and 1 for the unit after it. The description
    // joins the type and ORDEM in two digits, so TEXTO with 2 gives "TEXTO_02".
    const QList<CampoEtiqueta> campos = Campos_Modelo_Etiqueta(900);
    ASSERT_EQ(campos.size(), 5);
    EXPECT_EQ(campos[0].campoDesc(), QStringLiteral("PRODUTO_01"));
    EXPECT_EQ(campos[3].campoDesc(), QStringLiteral("TEXTO_02"));
}

TEST_F(ModelosEtiqueta, CabecalhoVelocidadeEDensidade)
{
    ModeloEtiqueta m = modelo();
    // Zero means not set and gives S1 and D12, not S0 and D0. A temperature above 15 is held at 15
    // (20 gives D15), while 15 itself and 7 pass unchanged.
    const struct {
        int velocidade, temperatura;
        const char* s;
        const char* d;
    } casos[] = { { 0, 0, "S1", "D12" }, { 4, 20, "S4", "D15" }, { 2, 15, "S2", "D15" }, { 3, 7, "S3", "D7" } };
    for (const auto& c : casos) {
        m.velocidade = c.velocidade;
        m.temperatura = c.temperatura;
        // The header is stored on one line with blanks between the commands; each blank becomes CR
        // LF, and the stored S9 and D9 are replaced by the values of the case.
        EXPECT_EQ(Monta_Cabecalho_Etiqueta(m),
            QStringLiteral("I8,A,001\r\nQ192,024\r\nq831\r\nrN\r\n%1\r\n%2\r\nZT\r\nJF\r\nOD\r\nR0,0\r\nf100\r\nN\r\n")
                .arg(QLatin1String(c.s), QLatin1String(c.d)));
    }
}

TEST_F(ModelosEtiqueta, LinhasDeCampo)
{
    const QList<CampoEtiqueta> campos = Campos_Modelo_Etiqueta(900);
    const CampoEtiqueta& produto = campos[0];
    const QString epl = QStringLiteral("EPL");
    // Twenty letters, a blank and nine more characters. The blank falls at position 21, so it
    // would open the second line if the rest were not trimmed.
    const QString trinta = QStringLiteral("ABCDEFGHIJKLMNOPQRST UVWXYZ123");
    // Positions of at least three digits: 5 -> "005", 1000 -> "1000".
    EXPECT_EQ(Monta_Linha_Campo_Etiqueta(produto, epl, 1, QStringLiteral("TESTE_PRODUTO")),
        QStringLiteral("A020,015,0,2,1,1,N,\"TESTE_PRODUTO\""));
    // The horizontal position comes before the vertical one, although the table holds them the
    // other way round: column 2 has vertical 5 and horizontal 1000.
    EXPECT_EQ(Monta_Linha_Campo_Etiqueta(produto, epl, 2, QStringLiteral("X")), QStringLiteral("A1000,005,0,2,1,1,N,\"X\""));
    // 30 characters at most 20: the second line at vertical 040 with 21 to 30 trimmed; without it, cut.
    EXPECT_EQ(Monta_Linha_Campo_Etiqueta(produto, epl, 1, trinta),
        QStringLiteral("A020,015,0,2,1,1,N,\"ABCDEFGHIJKLMNOPQRST\"\r\nA020,040,0,2,1,1,N,\"UVWXYZ123\""));
    CampoEtiqueta semSegunda = produto;
    // A vertical position of 0 for the second line means there is none, so the text past 20
    // characters is dropped.
    semSegunda.prodLinha2Vert = 0;
    EXPECT_EQ(Monta_Linha_Campo_Etiqueta(semSegunda, epl, 1, trinta),
        QStringLiteral("A020,015,0,2,1,1,N,\"ABCDEFGHIJKLMNOPQRST\""));
    // After the narrow and wide bar widths, 2 and 6, comes the height, 50. The B before the text
    // comes from BARRAS_IMPCOD 'S'; 'N' gives N in the same place.
    EXPECT_EQ(Monta_Linha_Campo_Etiqueta(campos[1], epl, 1, QStringLiteral("7898001279425")),
        QStringLiteral("B020,015,0,1,2,6,50,B,\"7898001279425\""));
    CampoEtiqueta semDigitos = campos[1];
    semDigitos.barrasImpCod = QStringLiteral("N");
    EXPECT_EQ(Monta_Linha_Campo_Etiqueta(semDigitos, epl, 2, QStringLiteral("1")), QStringLiteral("B300,060,0,1,2,6,50,N,\"1\""));
    // Font multipliers: horizontal before vertical.
    EXPECT_EQ(Monta_Linha_Campo_Etiqueta(campos[2], epl, 1, QStringLiteral("R$ 9,99")),
        QStringLiteral("A007,100,2,3,1,2,N,\"R$ 9,99\""));
    // A language other than EPL gives no line at all, which the caller can tell apart from a line
    // with empty text.
    EXPECT_FALSE(Monta_Linha_Campo_Etiqueta(produto, QStringLiteral("ZPL"), 1, QStringLiteral("X")));
}

// Test mode (the screen's "Teste"): the header, an empty line, every column's fields with an empty line after
// each, "P1"; the test data stand in for an empty product box.
TEST_F(ModelosEtiqueta, ArquivoDeTeste)
{
    const QString arquivo = dados(QStringLiteral("teste.prn"));
    // Column 2 is passed, yet test mode writes both columns in this one call. The fixed text is
    // replaced too: "TESTE TEXTO FIXO" stands where a real label prints OFERTA.
    ASSERT_EQ(Gera_Arquivo_Etiqueta(modelo(), Campos_Modelo_Etiqueta(900), ModoEtiqueta::Teste, {}, true, arquivo, 2,
                  true, QStringLiteral("EPL")),
        ResultadoEtiqueta::Gravada);
    EXPECT_EQ(ler(arquivo),
        QByteArray("I8,A,001\r\nQ192,024\r\nq831\r\nrN\r\nS1\r\nD12\r\nZT\r\nJF\r\nOD\r\nR0,0\r\nf100\r\nN\r\n\r\n"
                   "A020,015,0,2,1,1,N,\"TESTE_PRODUTO\"\r\nB020,015,0,1,2,6,50,B,\"7898001279425\"\r\n"
                   "A007,100,2,3,1,2,N,\"R$ 9,99\"\r\nA007,130,0,1,1,1,N,\"TESTE TEXTO FIXO\"\r\nA007,150,0,1,1,1,N,\"UN\"\r\n\r\n"
                   "A1000,005,0,2,1,1,N,\"TESTE_PRODUTO\"\r\nB300,060,0,1,2,6,50,B,\"7898001279425\"\r\n"
                   "A307,100,2,3,1,2,N,\"R$ 9,99\"\r\nA307,130,0,1,1,1,N,\"TESTE TEXTO FIXO\"\r\nA307,150,0,1,1,1,N,\"UN\"\r\n\r\n"
                   "P1\r\n"));
}

// Label mode, a strip of two columns: the header with the first, "P1" and two empty lines after the last; the
// price line left out with the price off; a column beyond the template's writes nothing and answers false.
TEST_F(ModelosEtiqueta, ArquivoDeEtiquetasPorColuna)
{
    const QString arquivo = dados(QStringLiteral("etiq.prn"));
    const QList<CampoEtiqueta> campos = Campos_Modelo_Etiqueta(900);
    const ModeloEtiqueta m = modelo();
    const QString epl = QStringLiteral("EPL");
    // The flag before the file name asks for the header, and the one after the column number for
    // the price. So this call writes the header and ETQ2 without its price line, and the next adds
    // ETQ1 with it.
    ASSERT_EQ(Gera_Arquivo_Etiqueta(m, campos, ModoEtiqueta::Etiqueta, QStringLiteral("ETQ2"), true, arquivo, 1, false, epl),
        ResultadoEtiqueta::Gravada);
    ASSERT_EQ(Gera_Arquivo_Etiqueta(m, campos, ModoEtiqueta::Etiqueta, QStringLiteral("ETQ1"), false, arquivo, 2, true, epl),
        ResultadoEtiqueta::Gravada);
    // Kept before the refused call, so that comparing again afterwards proves column 3 left the
    // file untouched.
    const QByteArray antes = ler(arquivo);
    EXPECT_EQ(Gera_Arquivo_Etiqueta(m, campos, ModoEtiqueta::Etiqueta, QStringLiteral("ETQ1"), false, arquivo, 3, true, epl),
        ResultadoEtiqueta::NaoGravada);
    EXPECT_EQ(ler(arquivo), antes);
    // The name is cut at exactly 20 characters and the first piece keeps its trailing blank; only
    // the second is trimmed. The literal is split after \xC7 because the A that follows is also a
    // hex digit and would be read as part of the escape. The price has no thousands point here.
    EXPECT_EQ(antes,
        QByteArray("I8,A,001\r\nQ192,024\r\nq831\r\nrN\r\nS1\r\nD12\r\nZT\r\nJF\r\nOD\r\nR0,0\r\nf100\r\nN\r\n\r\n"
                   "A020,015,0,2,1,1,N,\"CAL\xC7" "A JEANS FEMININ \"\r\nA020,040,0,2,1,1,N,\"A 42\"\r\n"
                   "B020,015,0,1,2,6,50,B,\"7890000000011\"\r\n"
                   "A007,130,0,1,1,1,N,\"OFERTA\"\r\nA007,150,0,1,1,1,N,\"KG\"\r\n\r\n"
                   "A1000,005,0,2,1,1,N,\"CAMISA POLO MASCULIN\"\r\nA1000,040,0,2,1,1,N,\"A AZUL MARINHO GG\"\r\n"
                   "B300,060,0,1,2,6,50,B,\"7891234567895\"\r\n"
                   "A307,100,2,3,1,2,N,\"R$ 1234,50\"\r\nA307,130,0,1,1,1,N,\"OFERTA\"\r\nA307,150,0,1,1,1,N,\"UN\"\r\n\r\n"
                   "P1\r\n\r\n\r\n"));
    // A code not in the register: empty name and barcode, R$ 0,00 and UN.
    const QString outro = dados(QStringLiteral("outro.prn"));
    ASSERT_EQ(Gera_Arquivo_Etiqueta(m, campos, ModoEtiqueta::Etiqueta, QStringLiteral("NAOEXISTE"), false, outro, 1, true, epl),
        ResultadoEtiqueta::Gravada);
    // No header, as the flag was off, and no "P1", since that is written only after the template's
    // last column and this is column 1 of 2.
    EXPECT_EQ(ler(outro),
        QByteArray("A020,015,0,2,1,1,N,\"\"\r\nB020,015,0,1,2,6,50,B,\"\"\r\nA007,100,2,3,1,2,N,\"R$ 0,00\"\r\n"
                   "A007,130,0,1,1,1,N,\"OFERTA\"\r\nA007,150,0,1,1,1,N,\"UN\"\r\n\r\n"));
}

TEST_F(ModelosEtiqueta, ZplInterrompeComAviso)
{
    const QString arquivo = dados(QStringLiteral("zpl.prn"));
    // The answer has to be set before the call, because the warning is shown while the file is
    // being generated.
    mensagens().responder(RespOK);
    EXPECT_EQ(Gera_Arquivo_Etiqueta(modelo(), Campos_Modelo_Etiqueta(900), ModoEtiqueta::Teste, {}, true, arquivo, 2, true,
                  QStringLiteral("ZPL")),
        ResultadoEtiqueta::Interrompida);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ZPL em desenvolvimento.")));
    // The warning stops the work before a file is created, so there is no half-written label to
    // print.
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(ModelosEtiqueta, GravacaoNumaUnidade)
{
    ModeloEtiqueta m = modelo();
    m.nome = QStringLiteral("GONDOLA NOVA");
    m.velocidade = 5;
    m.temperatura = 9;
    QList<CampoEtiqueta> campos = Campos_Modelo_Etiqueta(900);
    // The array counts from 0 while the column argument counts from 1: index 1 is column 2, where
    // the planted value was 1000.
    campos[0].horizontal[1] = 333;
    campos[0].prodMaxChar = 25;
    // Only the changed field is handed over with the template. The checks below read both again
    // from the database instead of trusting the local copies.
    Grava_Modelo_Etiqueta(m, { campos[0] });
    EXPECT_EQ(modelo().nome, QStringLiteral("GONDOLA NOVA"));
    EXPECT_EQ(modelo().velocidade, 5);
    EXPECT_EQ(Campos_Modelo_Etiqueta(900)[0].horizontal[1], 333);
    EXPECT_EQ(Campos_Modelo_Etiqueta(900)[0].prodMaxChar, 25);
    // A failing write leaves everything as it was: the field and the template go together or not at all.
    executarSql({ "CREATE EXCEPTION E_ETIQ 'falha'",
        "CREATE TRIGGER T_ETIQ FOR ETIQUETAS BEFORE UPDATE AS BEGIN EXCEPTION E_ETIQ; END" });
    campos[0].horizontal[1] = 444;
    m.nome = QStringLiteral("OUTRO");
    // The trigger fails only the update of ETIQUETAS, so a field update already made in the other
    // table has to be rolled back with it. The field must still show 333 from the first save, not
    // 444.
    EXPECT_ANY_THROW(Grava_Modelo_Etiqueta(m, { campos[0] }));
    EXPECT_EQ(Campos_Modelo_Etiqueta(900)[0].horizontal[1], 333);
    EXPECT_EQ(modelo().nome, QStringLiteral("GONDOLA NOVA"));
}

} // namespace
} // namespace pellurix
