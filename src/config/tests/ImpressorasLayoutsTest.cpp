/*
 * Checks three separate helpers behind the configuration screens. Printer selection runs against a
 * list supplied by each case; layout arrangement is first checked on plain flags and then through
 * the machine INI; branch price copying runs on the test database. Each fixture's state is shared
 * by the functions under test, so the printer tests replace the source and clear the printers in
 * use between cases.
 */
#include "config/LayoutsImpressao.h"
#include "config/PrecosFilial.h"
#include "config/tests/ConfiguracaoTeste.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"

namespace pellurix {
namespace {

class ListaFixa : public FonteImpressoras {
public:
    ListaFixa(QStringList nomes, QString padrao)
        : m_nomes(std::move(nomes))
        , m_padrao(std::move(padrao))
    {
    }
    QStringList nomes() const override { return m_nomes; }
    QString padrao() const override { return m_padrao; }

private:
    QStringList m_nomes;
    QString m_padrao;
};

class Impressoras : public AmbienteTeste {
protected:
    void TearDown() override
    {
        // The source is shared by the whole process; without this reset the next test would still
        // see this list.
        definirFonteImpressoras(nullptr);
        impressorasEmUso() = {};
        AmbienteTeste::TearDown();
    }
};

TEST_F(Impressoras, ImpressoraGraficaEscolhidaPeloNome)
{
    // Row 1 passes over the default PDF printer for the LaserJet, and row 2 leaves the default
    // receipt printer for the XPS writer. In row 3 both names are acceptable, so the default wins
    // over the first in the list. In row 4 neither is acceptable and the result is empty, default
    // or not.
    const struct {
        QStringList instaladas;
        const char* padrao;
        const char* esperada;
    } casos[] = {
        { { "Microsoft Print to PDF", "HP LaserJet" }, "Microsoft Print to PDF", "HP LaserJet" },
        { { "EPSON TM-T20", "Microsoft XPS Document Writer" }, "EPSON TM-T20", "Microsoft XPS Document Writer" },
        { { "Brother HL", "Canon" }, "Canon", "Canon" },
        { { "Zebra ZD220", "Elgin i9" }, "Elgin i9", "" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperada);
        // Otherwise Impressora_Atual could still hold the printer picked by the previous row.
        impressorasEmUso() = {};
        definirFonteImpressoras(std::make_unique<ListaFixa>(c.instaladas, QString::fromUtf8(c.padrao)));
        EXPECT_EQ(Retorna_Impressora_Grafica(), QString::fromUtf8(c.esperada));
        if (*c.esperada) {
            EXPECT_EQ(Impressora_Atual(), QString::fromUtf8(c.esperada));
        }
    }

    // The preferred one, when switched on, whatever is installed.
    Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), kUsaGraficaPreferencial, QStringLiteral("S"));
    // "Sala 2" is not in the list left by the last row (Zebra and Elgin), so the answer can only
    // come from the INI.
    Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), kGraficaPreferencial, QStringLiteral("Sala 2"));
    EXPECT_EQ(Retorna_Impressora_Grafica(), QStringLiteral("Sala 2"));
    EXPECT_EQ(Retorna_Impressora_Matricial(), QString());

    // HP is the default here, so the NFC-e choice must come from the name, and the lower-case
    // spelling must still match.
    definirFonteImpressoras(std::make_unique<ListaFixa>(
        QStringList { QStringLiteral("HP"), QStringLiteral("bematech mp-4200") }, QStringLiteral("HP")));
    EXPECT_EQ(Seleciona_Impressora_NFCe(), QStringLiteral("bematech mp-4200"));
    // Only the RAW: entries are compared, one for each installed printer in list order; other
    // kinds of port are left out of the check.
    EXPECT_EQ(Portas_Gaveta().filter(QStringLiteral("RAW:")),
        (QStringList { QStringLiteral("RAW:HP"), QStringLiteral("RAW:bematech mp-4200") }));
}

TEST(LayoutsImpressao, Arranjo)
{
    // Turns a list of positions into one flag for each known layout. Positions must be below the
    // number of layouts, as they index the list directly.
    const auto oferecidos = [](std::initializer_list<int> posicoes) {
        QList<bool> lista(Layouts_Impressao().size(), false);
        for (int p : posicoes)
            lista[p] = true;
        return lista;
    };
    // With nine offered and 10 requested, positions 0 to 6 keep their places and 10 takes the
    // eighth, pushing out 7. With 1 and 5 offered and 3 requested, there is room, so 3 is slotted
    // in between and "Mais opções" follows at place 3.
    const struct {
        QList<bool> oferecidos;
        int solicitado;
        QList<int> posicoes;
        int maisOpcoes;
    } casos[] = {
        { oferecidos({}), -1, {}, 0 }, // no key: only "Mais opções", at the first place
        { oferecidos({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }), -1, { 0, 1, 2, 3, 4, 5, 6, 7 }, 8 }, // the first eight
        { oferecidos({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }), 10, { 0, 1, 2, 3, 4, 5, 6, 10 }, 8 }, // requested at place 8
        { oferecidos({ 1, 5 }), 3, { 1, 3, 5 }, 3 }, // requested among few, in list order
    };
    for (const auto& c : casos) {
        const ArranjoLayouts a = Arranja_Layouts(c.oferecidos, c.solicitado);
        EXPECT_EQ(a.posicoes, c.posicoes);
        EXPECT_EQ(a.maisOpcoes, c.maisOpcoes);
    }
    // Positions 0 to 8 are flagged as offered, so 9 and 10 are what remains.
    EXPECT_EQ(Layouts_Mais_Opcoes(oferecidos({ 0, 1, 2, 3, 4, 5, 6, 7, 8 })), (QList<int> { 9, 10 }));

    const LayoutImpressao& cupom = Layouts_Impressao().first();
    EXPECT_EQ(cupom.botao(), QStringLiteral("Cupom_Eletronicolay"));
    EXPECT_EQ(cupom.nomeDevolvido(), QStringLiteral("5-CUPOM_ELETRONICO.LAY"));
    EXPECT_EQ(Layouts_Impressao()[1].nomeDevolvido(), QStringLiteral("6-MEIA_PAGINA.LAY"));
    EXPECT_EQ(cupom.nomeExibido(), QStringLiteral("5-Cupom Eletrônico"));
    EXPECT_EQ(Posicao_Layout(QLatin1Char('f')), 10);
    // Displayed names carry accents and spaces that the stored names lack, so each must convert
    // back to the exact INI key.
    for (const LayoutImpressao& l : Layouts_Impressao())
        EXPECT_EQ(Chave_Layout_Exibido(l.nomeExibido()), l.nome);
}

class LayoutsDaEstacao : public AmbienteTeste { };

TEST_F(LayoutsDaEstacao, ConfiguracaoGravaAsChavesEOUltimoLayout)
{
    // The first list is stored as shown and the second as hidden, both given by displayed name.
    Grava_Layouts_Visiveis(kSecaoLayoutsPedido, { QStringLiteral("6-Meia Página"), QStringLiteral("F-Recibo") },
        { QStringLiteral("5-Cupom Eletrônico") });
    const QList<bool> lidos = Layouts_Oferecidos();
    // 6-Meia Página sits at position 1 and F-Recibo at 10.
    EXPECT_EQ(Arranja_Layouts(lidos).posicoes, (QList<int> { 1, 10 }));
    EXPECT_EQ(Le_Valor_Ini(Arquivo_Ini_Maquina_Local(), kSecaoLayoutsPedido, QStringLiteral("5-Cupom_Eletronico.lay")),
        QStringLiteral("0"));
    // Nothing has been stored yet, and that reads as 0, the same value as the first layout's
    // position.
    EXPECT_EQ(Le_Ultimo_Layout_Impressao(), 0);
    Grava_Ultimo_Layout_Impressao(5);
    EXPECT_EQ(Le_Ultimo_Layout_Impressao(), 5);
}

class PrecosPorFilial : public ConfiguracaoTeste { };

TEST_F(PrecosPorFilial, CopiaSoOQueFaltaComChavesDoGerador)
{
    const auto contar = [](const char* sql) { return Consulta_Valor_SQL(QString::fromLatin1(sql)).toInt(); };
    const int globais = contar("select count(*) from PCO_PROD where FILIAL is null");
    // With no global prices, the equal counts below would hold even if nothing were copied.
    ASSERT_GT(globais, 0);
    // An empty string means success; the return value is the error text.
    EXPECT_EQ(Copia_Precos_Filial(2), QString());
    EXPECT_EQ(contar("select count(*) from PCO_PROD where FILIAL = 2"), globais);
    // Ticking again copies only the rows still missing.
    executarSql({ "delete from PCO_PROD where FILIAL = 2 and CHAVE = (select min(CHAVE) from PCO_PROD where FILIAL = 2)" });
    EXPECT_EQ(Copia_Precos_Filial(2), QString());
    EXPECT_EQ(contar("select count(*) from PCO_PROD where FILIAL = 2"), globais);
    // Equal counts mean that no copied row reused the key of another row.
    EXPECT_EQ(contar("select count(distinct CHAVE) from PCO_PROD"), contar("select count(*) from PCO_PROD"));
    // A step of 0 reads the generator without advancing it. It must not lag behind the highest
    // key, or a later insert drawing from it would collide.
    EXPECT_GE(contar("select gen_id(CONFIG_GENERATOR, 0) from RDB$DATABASE"), contar("select max(CHAVE) from PCO_PROD"));
}

TEST_F(PrecosPorFilial, PalavraPasseComparadaPeloHash)
{
    EXPECT_TRUE(Confere_Palavra_Passe_Dados_SW(QStringLiteral("13/08/2062")));
    // Empty text, a value one digit off and the right digits without separators must all fail, so
    // the separators count.
    for (const char* errada : { "", "13/08/2061", "13082062" })
        EXPECT_FALSE(Confere_Palavra_Passe_Dados_SW(QString::fromLatin1(errada))) << errada;
}

} // namespace
} // namespace pellurix
