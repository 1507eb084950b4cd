/*
 * Drives the NF manager the way its screen does: a filter is set on a ListaGerenciadorNF,
 * Pesquisa_NFs fills its rows, atual picks one, and Detalhes turns that row into texts, a colour
 * and enabled buttons. The button functions take a row and answer with an operation name or a
 * request to rebuild the list. The fixture inserts its notes afresh for every test, under a clock
 * fixed at Monday 14/12/2026, and the expected periods and rows depend on both. Message boxes are
 * answered from a queue, so an answer has to be queued before the call that opens the box.
 */
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/GerenciadorNFeLista.h"
#include "nfe/emission/tests/ApoioEmissaoNF.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "testsupport/OutraEstacao.h"

#include <algorithm>

// The NF manager's list (periods, search kinds, status names, other branches) and its buttons' checks.
namespace pellurix::nfe {
namespace {

// The two keys belong to notes 56 and 57, both authorised (100). SetUp writes an XML file for this
// one alone, and that difference is what makes one read ENVIADA and the other PENDENTE.
const QString kChaveA = QStringLiteral("35261211222333000181550010000000561000000561");
const QString kChaveB = QStringLiteral("35261211222333000181550010000000571000000572");

// The notes are chosen so that each one stands for a case: a status (100, 135, 563, 205, blank), a
// branch other than 1, or a date outside the default period. Row counts and row positions in the
// tests follow from this set, so adding a note of branch 1 inside the period shifts them.
class GerenciadorNFe : public BaseEmissaoNF {
protected:
    void SetUp() override
    {
        BaseEmissaoNF::SetUp();
        // The weekday matters as well as the date: on a Monday the default period reaches back to
        // Friday 11/12, which keeps note 57, dated 13/12, inside it.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(10, 0))); // a Monday
        inserirNF(nf(1001, 56, 1, QStringLiteral("100"), kChaveA, QStringLiteral("JOSE DA SILVA"), QStringLiteral("123.456.789-09")));
        inserirNF(nf(1002, 57, 1, QStringLiteral("100"), kChaveB, QStringLiteral("MERCADO O'BRIEN LTDA"),
            QStringLiteral("11.222.333/0001-81"), QStringLiteral("2026-12-13")));
        inserirNF(nf(1003, 58, 1, QStringLiteral("135"), {}, QStringLiteral("PADARIA CENTRAL")));
        inserirNF(nf(1004, 59, 1, QStringLiteral("563"), {}, QStringLiteral("PADARIA CENTRAL")));
        inserirNF(nf(1005, 60, 1, QStringLiteral("205"), {}, QStringLiteral("PADARIA CENTRAL")));
        inserirNF(nf(1006, 61, 1, QString(), {}, QStringLiteral("PADARIA CENTRAL")));
        inserirNF(nf(2001, 90, 2, QStringLiteral("100"), {}, QStringLiteral("FILIAL DOIS CLIENTE")));
        // Dated 01/11, well before the period starts on 11/12: the period list must leave it out,
        // while a search for "62" must still find it.
        inserirNF(nf(1007, 62, 1, QString(), {}, QStringLiteral("FORA DO PERIODO"), {}, QStringLiteral("2026-11-01")));
        // The first key's file lies in another branch's folder.
        gravarXml(3, kChaveA + QStringLiteral("-nfe.xml"),
            QStringLiteral("<nfeProc><protNFe><infProt><chNFe>") + kChaveA
                + QStringLiteral("</chNFe><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>"));
    }
    void TearDown() override
    {
        // The clock is given back before the base class tears down, so that the fixed Monday does
        // not reach tests that run later in the same process.
        plataforma::fixarRelogio({});
        BaseEmissaoNF::TearDown();
    }
    // Keeps the order of the rows, so a comparison with its result checks the sorting as well as
    // the content.
    static QStringList numeros(const ListaGerenciadorNF& l)
    {
        QStringList n;
        for (const LinhaGerenciadorNF& x : l.linhas)
            n << QString::number(x.nrNF);
        return n;
    }
};

TEST_F(GerenciadorNFe, PeriodoPadraoPorDiaEModo)
{
    struct Caso {
        QDate hoje;
        bool nfse;
        const char* cnpjMes;
        const char* inicio;
        const char* fim;
    };
    // For NF-e the end is today plus 7 days and the start is the day before, or the Friday before
    // when today is a Monday: 14/12 gives 11/12 to 21/12, 15/12 gives 14/12 to 22/12. NFS-e looks
    // back instead: 08/12 to 15/12, ending today. A company listed in the 30-day setting starts 30
    // days back, so 15/12 gives 15/11, and the end stays at plus 7.
    for (const Caso& c : { Caso { { 2026, 12, 14 }, false, "", "11/12/26", "21/12/26" },
             Caso { { 2026, 12, 15 }, false, "", "14/12/26", "22/12/26" },
             Caso { { 2026, 12, 15 }, true, "", "08/12/26", "15/12/26" },
             Caso { { 2026, 12, 15 }, false, "11.222.333/0001-81", "15/11/26", "22/12/26" } }) {
        plataforma::fixarRelogio(QDateTime(c.hoje, QTime(9, 0)));
        // Both settings are written on every pass, so no case inherits the CNPJ list of another.
        // The company's CNPJ is stored as bare digits and the list holds it punctuated, so the
        // last case also needs the two forms to compare as equal.
        ASSERT_TRUE(ConfigGrava(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11222333000181"), QStringLiteral("N")));
        ASSERT_TRUE(ConfigGrava(
            QStringLiteral("NFE_GERENCIADOR_CNPJ_PERIODO_30_DIAS"), QString::fromLatin1(c.cnpjMes), QStringLiteral("N")));
        ListaGerenciadorNF l;
        l.filtro.nfse = c.nfse;
        // The empty input mask has to count as no date. The start is left at its initial value, so
        // the one call covers both forms of blank.
        l.filtro.dataFinal = QStringLiteral("  /  /  ");
        l.Periodo_Padrao();
        EXPECT_EQ(l.filtro.dataInicial, QLatin1String(c.inicio)) << c.hoje.toString().toStdString();
        EXPECT_EQ(l.filtro.dataFinal, QLatin1String(c.fim));
        // A date already typed stays.
        l.filtro.dataInicial = QStringLiteral("01/01/26");
        // Only the start was typed over; the second call must fill blanks and leave a filled field
        // as it is.
        l.Periodo_Padrao();
        EXPECT_EQ(l.filtro.dataInicial, QStringLiteral("01/01/26"));
    }
}

TEST_F(GerenciadorNFe, PeriodoNomeiaStatusEXmlEmOutraPasta)
{
    ListaGerenciadorNF l;
    l.Periodo_Padrao();
    l.Pesquisa_NFs(true, true);
    // Note 57, dated 13/12, comes before 56 although its number is higher. Note 90 is left out for
    // its branch and 62 for its date, which leaves six rows.
    EXPECT_EQ(numeros(l), (QStringList { "57", "56", "58", "59", "60", "61" }));
    QMap<qint64, QString> nomes;
    for (const LinhaGerenciadorNF& x : l.linhas)
        nomes[x.nrNF] = x.statusNome;
    EXPECT_EQ(nomes[56], QStringLiteral("ENVIADA")); // its XML lies in branch 03's folder
    EXPECT_EQ(nomes[57], QStringLiteral("PENDENTE")); // authorised, no file
    EXPECT_EQ(nomes[58], QStringLiteral("CANCELADA"));
    EXPECT_EQ(nomes[59], QStringLiteral("INUTILIZADA"));
    EXPECT_EQ(nomes[60], QStringLiteral("DENEGADA"));
    EXPECT_EQ(nomes[61], QStringLiteral("PENDENTE"));
    // The index is zero-based, so after a period search the last of the six rows is the current
    // one.
    EXPECT_EQ(l.atual, 5);

    // The details of the authorised row whose file is elsewhere (with its payment summary); of a voided one.
    executarSql({ "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (1001, 1, 1, "
                  "'2026-12-14', 4.5)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (1001, 2, 2, "
        "'2027-01-05', 5.5)" });
    // Row 1 is note 56 in the order checked above. The payment rows were inserted after the
    // search, so Detalhes has to read them itself when it is called.
    l.atual = 1;
    DetalhesGerenciadorNF d = l.Detalhes();
    EXPECT_EQ(d.statusNF, QStringLiteral("100 - ENVIADA/AUTORIZADA"));
    EXPECT_EQ(d.cor, CorStatusNF::Verde);
    EXPECT_TRUE(d.pastaXml.endsWith(QStringLiteral("XmlDestinatario_Filial03\\")));
    EXPECT_EQ(d.motivoXml, QStringLiteral("Autorizado o uso da NF-e"));
    EXPECT_TRUE(d.botoes.alterar && d.botoes.cancelar && d.botoes.inutilizar);
    // Either order of the two instalments is accepted. The one due on the fixed day, 14/12, shows
    // its value alone, and the one due on 05/01 carries its date.
    EXPECT_TRUE(d.pagamento == QStringLiteral("| DIN: 4,50 | CHQ: 5,50 05/01/27 |")
        || d.pagamento == QStringLiteral("| CHQ: 5,50 05/01/27 | DIN: 4,50 |"))
        << d.pagamento.toStdString();
    // Row 0 is note 57, authorised in the database but with no XML file to read a reason from, so
    // the text sends the user to the consultation.
    l.atual = 0;
    d = l.Detalhes();
    EXPECT_EQ(d.motivoXml, t("NF ENVIADA MAS TEM PENDÊNCIA - USE O BOTÃO CONSULTAR"));
    // Row 3 is note 59, status 563. It has no file either, yet its reason comes from the status
    // and the folder stays empty, unlike the pending text of the row before.
    l.atual = 3;
    d = l.Detalhes();
    EXPECT_EQ(d.motivoXml, t("INUTILIZAÇÃO DE NUMERAÇÃO HOMOLOGADO"));
    EXPECT_TRUE(d.pastaXml.isEmpty());
    EXPECT_EQ(d.statusNF, QStringLiteral("563 - INUTILIZADA"));

    // An empty period tells so.
    mensagens().responder(RespOK);
    l.filtro.dataInicial = QStringLiteral("01/01/20");
    l.filtro.dataFinal = QStringLiteral("02/01/20");
    l.Pesquisa_NFs(true, true);
    EXPECT_TRUE(l.linhas.isEmpty());
    EXPECT_TRUE(mensagens().exibiu(t("Nenhuma NF-e no período informado.")));
    // With no rows there is no current one, and Detalhes must still answer, with printing switched
    // off, rather than index into the empty list.
    EXPECT_FALSE(l.Detalhes().botoes.imprimir);
}

// A cancelled NF whose file still holds the authorisation's protocol shows its cancellation.
TEST_F(GerenciadorNFe, NFCanceladaMostraOCancelamentoEnaoAAutorizacao)
{
    // SetUp's file for this key still says cStat 100, so the stored status and the file now
    // disagree and the reason shown has to follow the stored one.
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '101' WHERE CHAVE_TABELA = 1001" });
    ListaGerenciadorNF l;
    l.Periodo_Padrao();
    l.Pesquisa_NFs(true, true);
    l.atual = int(std::find_if(l.linhas.cbegin(), l.linhas.cend(), [](const LinhaGerenciadorNF& x) { return x.nrNF == 56; })
        - l.linhas.cbegin());
    // When the note is not found, the distance to the end equals the size of the list. Stopping
    // here keeps Detalhes from being called with an index past the last row.
    ASSERT_LT(l.atual, l.linhas.size());
    const DetalhesGerenciadorNF d = l.Detalhes();
    EXPECT_EQ(d.statusNF, QStringLiteral("101 - CANCELADA"));
    EXPECT_EQ(d.motivoXml, QStringLiteral("101 - CANCELAMENTO DE NF-E HOMOLOGADO"));
}

TEST_F(GerenciadorNFe, TiposDePesquisa)
{
    struct Caso {
        const char* texto;
        qint64 encontrada; // 0: nothing found
        bool recusada = false;
    };
    for (const Caso& c : {
             Caso { "12345678909", 56 }, // 11 digits: a CPF, never a number
             Caso { "123.456.789-09", 56 }, // a punctuated CPF
             Caso { "11222333000181", 57 }, // 14 digits: a CNPJ
             Caso { "57", 57 }, // a number
             Caso { "62", 62 }, // outside the period: the text search ignores dates
             Caso { "90", 90 }, // another branch: found by widening to all branches
             Caso { "O'BRIEN", 57 }, // a quote is only text
             Caso { "JOS", 0, true }, // free text of 3 characters: refused
             Caso { "NINGUEM AQUI", 0 },
         }) {
        ListaGerenciadorNF l;
        // The period is filled in first on purpose: the check further down that the start date is
        // empty then proves that the text search cleared it.
        l.Periodo_Padrao();
        l.filtro.texto = QString::fromUtf8(c.texto);
        // An answer is queued just for the cases that open a box. The check for unexpected boxes
        // at the end of the pass then catches a message in a search that should be silent.
        if (c.recusada || c.encontrada == 0)
            mensagens().responder(RespOK);
        l.Pesquisa_NFs(false, true);
        const LinhaGerenciadorNF* linha = l.linhaAtual();
        if (c.encontrada) {
            ASSERT_NE(linha, nullptr) << c.texto;
            EXPECT_EQ(linha->nrNF, c.encontrada) << c.texto;
            EXPECT_TRUE(l.filtro.dataInicial.isEmpty()) << c.texto;
        } else if (c.recusada) {
            EXPECT_TRUE(mensagens().exibiu(t("Informe mais que 3 caracteres"))) << c.texto;
            // "JOS" would match JOSE DA SILVA, so getting all six rows back shows that the text
            // was refused and not searched. The limit holds for free text: "57" is shorter still
            // and is accepted as a number.
            EXPECT_EQ(l.linhas.size(), 6) << c.texto; // the period list again
        } else {
            EXPECT_TRUE(l.linhas.isEmpty());
            EXPECT_TRUE(mensagens().exibiu(t("Nada foi encontrado com o texto digitado.")));
        }
        EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << c.texto;
        // Shown messages are kept until cleared, and without this a text shown for one case could
        // satisfy the check of the next.
        mensagens().limpar();
    }
}

TEST_F(GerenciadorNFe, LocalizaAoDigitarEPeriodoDeVolta)
{
    ListaGerenciadorNF l;
    l.Periodo_Padrao();
    l.Pesquisa_NFs(true, false);
    // A number is tried first, then the start of the document, then the name. Punctuation does not
    // count in a document: "123456" finds 123.456.789-09, which is note 56, and "11.222" finds
    // 11.222.333/0001-81, which is note 57.
    EXPECT_TRUE(l.Localiza_Na_Grade(QStringLiteral("58")));
    EXPECT_EQ(l.linhaAtual()->nrNF, 58);
    EXPECT_TRUE(l.Localiza_Na_Grade(QStringLiteral("123456"))); // no such number: a document beginning so
    EXPECT_EQ(l.linhaAtual()->nrNF, 56);
    EXPECT_TRUE(l.Localiza_Na_Grade(QStringLiteral("11.222")));
    EXPECT_EQ(l.linhaAtual()->nrNF, 57);
    // Four rows carry this name, 58 to 61; the first of them in list order becomes the current
    // one.
    EXPECT_TRUE(l.Localiza_Na_Grade(QStringLiteral("PADARIA")));
    EXPECT_EQ(l.linhaAtual()->nrNF, 58);
    EXPECT_FALSE(l.Localiza_Na_Grade(QStringLiteral("ZZZ")));

    // Emptying the text after a text search brings the default period back; one character starts no timer.
    l.filtro.dataInicial = l.filtro.dataFinal = QStringLiteral("  /  /  ");
    // The return value says whether the search timer should start. Emptying the text needs no
    // search, so it answers false, but it refills the blank dates as a side effect.
    EXPECT_FALSE(l.Texto_Alterado(QString()));
    EXPECT_EQ(l.filtro.dataInicial, QStringLiteral("11/12/26"));
    EXPECT_FALSE(l.Texto_Alterado(QStringLiteral("a")));
    EXPECT_TRUE(l.Texto_Alterado(QStringLiteral("ab")));
    // The text is stored in upper case, whatever was typed.
    EXPECT_EQ(l.filtro.texto, QStringLiteral("AB"));
}

TEST_F(GerenciadorNFe, LinhaDeOutraFilialSoImprimeEInutiliza)
{
    ListaGerenciadorNF l;
    // No period is set here. Branch 1 has no note 90, so the search widens to the other branches
    // and lands on the row of branch 2.
    l.filtro.texto = QStringLiteral("90");
    l.Pesquisa_NFs(false, false);
    ASSERT_NE(l.linhaAtual(), nullptr);
    const DetalhesGerenciadorNF d = l.Detalhes();
    EXPECT_TRUE(d.aguardeVisivel);
    EXPECT_EQ(d.aguardeTexto, t("Esta NF-e pertence a outra filial. Só é possível imprimir."));
    const BotoesGerenciadorNF& b = d.botoes;
    // Of the nine flags checked, printing and voiding are the two that stay on for a row of
    // another branch.
    EXPECT_TRUE(b.imprimir && b.inutilizar);
    EXPECT_FALSE(b.alterar || b.clonar || b.enviar || b.consultar || b.cancelar || b.espelho || b.excluirRps);
}

TEST_F(GerenciadorNFe, RespostaEVerificacoesDosBotoes)
{
    // An empty key is written as 0, and the next case shows that blanks around a key are trimmed.
    // The caller reads both fields back from between their markers, so the exact text matters.
    EXPECT_EQ(Resposta_Gerenciador(QString(), kSemOperacao), QStringLiteral("|CHAVE_TAB=0=CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|"));
    EXPECT_EQ(Resposta_Gerenciador(QStringLiteral(" 1001 "), QStringLiteral("ALTERAR_NF")),
        QStringLiteral("|CHAVE_TAB=1001=CHAVE_TAB| |OPERACAO=ALTERAR_NF=OPERACAO|"));

    LinhaGerenciadorNF linha;
    linha.chaveTabela = 1001;
    for (const char* s : { "100", "101", "135", "205" }) {
        linha.statusNF = QLatin1String(s);
        mensagens().responder(RespOK);
        EXPECT_TRUE(BtnAlterarNFe(linha, false).operacao.isEmpty()) << s;
    }
    EXPECT_TRUE(mensagens().exibiu(t("ALTERAR NF JÁ FOI ENVIADA PARA SEFAZ")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ALTERAR NF ENVIADA/DENEGADA PELA SEFAZ")));
    // Note 1001 is stored with status 100, yet a row that says 102 may be altered: this button
    // decides by the status held in the row, which is why the loop above needs no database update.
    linha.statusNF = QStringLiteral("102");
    EXPECT_EQ(BtnAlterarNFe(linha, false).operacao, QStringLiteral("ALTERAR_NF"));

    // Send: the stored status decides, and a list that lags behind is rebuilt.
    linha.statusNF = QString();
    mensagens().responder(RespOK);
    // The row's status is blank but the stored one is 100. Sending is refused and atualizarLista
    // is set, because the list on screen no longer matches the database.
    ResultadoBotaoGerenciador r = BtnEnviarNFe(linha, false);
    EXPECT_TRUE(r.operacao.isEmpty());
    EXPECT_TRUE(r.atualizarLista);
    linha.chaveTabela = 1006;
    EXPECT_EQ(BtnEnviarNFe(linha, false).operacao, QStringLiteral("ENVIAR_NF"));
    // Now the reverse: note 1006 is still blank in the database and the row says 135. That is
    // refused too, so a send needs both the row and the stored status to allow it.
    linha.statusNF = QStringLiteral("135");
    mensagens().responder(RespOK);
    EXPECT_TRUE(BtnEnviarNFe(linha, false).operacao.isEmpty());

    // An unknown outcome (103) may be the authority's: neither altered nor sent before a consultation settles it; 150
    // and 155 are refused as 100 and 101 are.
    for (const char* s : { "103", "150", "155" }) {
        SCOPED_TRACE(s);
        // The temporary byte array behind constData() lives until the end of this statement.
        // Moving the pointer into a variable of its own would leave it dangling.
        executarSql({ QStringLiteral("UPDATE VEN_NF SET STATUS_NF = '%1' WHERE CHAVE_TABELA = 1006")
                          .arg(QLatin1String(s))
                          .toLatin1()
                          .constData() });
        linha.chaveTabela = 1006;
        linha.statusNF = QLatin1String(s);
        mensagens().responder({ RespOK, RespOK });
        EXPECT_TRUE(BtnAlterarNFe(linha, false).operacao.isEmpty());
        EXPECT_TRUE(BtnEnviarNFe(linha, false).operacao.isEmpty());
        // One answer was queued for each button. None left over proves that both refusals were
        // shown to the user and not just returned.
        EXPECT_EQ(mensagens().respostasPendentes(), 0);
    }
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("RESULTADO DO ENVIO DESCONHECIDO")));

    // Cancel: blank points to voiding; 103 asks; 100 answers.
    linha.statusNF = QString();
    // The loop left 155 stored for note 1006, while the row is now set to blank, 103 and 100 in
    // turn. The three different outcomes therefore come from the row's status.
    mensagens().responder(RespOK);
    EXPECT_TRUE(BtnCancelarNFe(linha, false).operacao.isEmpty());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("INUTILIZAR NR")));
    linha.statusNF = QStringLiteral("103");
    mensagens().responder(RespNao);
    EXPECT_TRUE(BtnCancelarNFe(linha, false).operacao.isEmpty());
    mensagens().responder(RespSim);
    EXPECT_EQ(BtnCancelarNFe(linha, false).operacao, QStringLiteral("CANCELAR_NF"));
    linha.statusNF = QStringLiteral("100");
    EXPECT_EQ(BtnCancelarNFe(linha, false).operacao, QStringLiteral("CANCELAR_NF"));
}

// NFS-e mode: the service notes of the environment, "C" red, named cancelled and shown as 135; a pending
// RPS never sent (no RPS number yet) deleted with every row of its document in one unit of work.
TEST_F(GerenciadorNFe, ModoNFSeEExclusaoDeRPSPendente)
{
    // Three service notes, one per case: 5001 is cancelled, 5002 is pending with no RPS number,
    // and 5003 lies in environment 'P' while the filter asks for the other one. Note 5002 also
    // gets an item, a payment row and, below, a receivable, so that the deletion has something to
    // remove in every table it is checked against.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, CODIGO_CLIENTE, DATA_EMISSAO) VALUES "
                  "(5001, 'NFS', 1, 0, 1, '2026-12-13')",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_RPS_T1C3, STATUS_T1C44, FILIAL_T1C45, AMBIENTE_T1C56, "
        "TOMAD_RAZAO_T1C32) VALUES (5001, 11, 'C', 1, 'H', 'TOMADOR CANCELADO')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, CODIGO_CLIENTE, DATA_EMISSAO) VALUES "
        "(5002, 'NFS', 1, 0, 1, '2026-12-14')",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_RPS_T1C3, STATUS_T1C44, FILIAL_T1C45, AMBIENTE_T1C56, "
        "TOMAD_RAZAO_T1C32) VALUES (5002, NULL, 'P', 1, 'H', 'TOMADOR PENDENTE')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (5002, 1, NULL, 1)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (5002, 1, 1, 10)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, CODIGO_CLIENTE, DATA_EMISSAO) VALUES "
        "(5003, 'NFS', 1, 0, 1, '2026-12-14')",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_RPS_T1C3, STATUS_T1C44, FILIAL_T1C45, AMBIENTE_T1C56) VALUES "
        "(5003, 13, 'A', 1, 'P')" });
    inserirDuplicata(5002, QStringLiteral("RPS12-1"), QStringLiteral("A"));
    ListaGerenciadorNF l;
    l.filtro.nfse = true;
    l.filtro.producao = false;
    l.Periodo_Padrao();
    l.Pesquisa_NFs(true, false);
    // An assertion rather than an expectation, because the code below indexes rows 0 and 1
    // directly.
    ASSERT_EQ(l.linhas.size(), 2); // the production note stays out
    l.atual = 0;
    DetalhesGerenciadorNF d = l.Detalhes();
    EXPECT_EQ(l.linhas[0].statusNome, QStringLiteral("CANCELADA"));
    EXPECT_EQ(d.statusNF, QStringLiteral("135 - CANCELADA"));
    EXPECT_EQ(d.cor, CorStatusNF::Vermelho);
    EXPECT_EQ(d.captionAlterar, QStringLiteral("Ver NFS-e"));
    EXPECT_FALSE(d.botoes.excluirRps || d.botoes.enviar);
    l.atual = 1;
    d = l.Detalhes();
    EXPECT_TRUE(d.botoes.excluirRps && d.botoes.enviar);
    EXPECT_EQ(d.captionAlterar, QStringLiteral("Alterar"));

    mensagens().responder(RespNao);
    // Answering no must leave the document whole; the same row is used again for the deletion that
    // follows. The list is not searched again in between, so its indexes stay valid.
    EXPECT_FALSE(BtnExcluirRPS(l.linhas[1]).atualizarLista);
    mensagens().responder(RespSim);
    EXPECT_TRUE(BtnExcluirRPS(l.linhas[1]).atualizarLista);
    for (const char* sql : { "SELECT COUNT(*) FROM VEN_BASIC WHERE CHAVE_TABELA = 5002",
             "SELECT COUNT(*) FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = 5002",
             "SELECT COUNT(*) FROM VEN_ITENS WHERE CHAVE_TABELA = 5002",
             "SELECT COUNT(*) FROM VEN_PLANO WHERE CHAVE_TABELA = 5002",
             "SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 5002" })
        EXPECT_EQ(contar(QLatin1String(sql)), 0) << sql;
    // A cancelled one is refused.
    mensagens().responder(RespOK);
    // The refusal still asks for the list to be rebuilt, unlike an answer of no, so the flag
    // cannot be read as proof of a deletion. The count below shows that the document is still
    // there.
    EXPECT_TRUE(BtnExcluirRPS(l.linhas[0]).atualizarLista);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE CHAVE_TABELA = 5001")), 1);
}

// A pending RPS of a service invoice of its own counts in the register day of its RPS date, and its receipts in the
// days they were settled into: deleting it would take them out of those days. While one of them is closed the deletion
// is refused before its question, naming the closed shift, and nothing goes (the note can still be sent, then
// cancelled through today's register). The note of a service order has no money of its own: it goes. One whose day is
// open goes, and one whose day another workstation closes while the question is on screen is refused.
TEST_F(GerenciadorNFe, RPSPendenteQueContaEmDiaFechadoNaoSeExclui)
{
    // Same branch, shift and department on both days: 13/12 is closed ('F') and 14/12 is open
    // ('A'). The date is thus the one thing that separates the cases.
    executarSql({ "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2026-12-13', '01', "
                  "'LOJA', 'F')",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2026-12-14', '01', 'LOJA', "
        "'A')" });
    // The date goes into both the sale and the RPS row. The origin is pasted in unquoted because
    // it fills two columns at once, as in "NULL, NULL" or "'OS', '77'", so the caller supplies the
    // quotes.
    const auto rps = [this](int chave, const char* data, const char* origem) {
        executarSql({ qPrintable(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, "
                                                "CODIGO_CLIENTE, DATA_EMISSAO, VENDA, TURNO, ORIGEM_TIPO_DOC, ORIGEM_DOC) "
                                                "VALUES (%1, 'NFS', 1, 0, 1, '%2', 'S', '01', %3)")
                                      .arg(chave)
                                      .arg(QLatin1String(data), QLatin1String(origem))),
            qPrintable(QStringLiteral("INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_RPS_T1C3, STATUS_T1C44, "
                                      "FILIAL_T1C45, AMBIENTE_T1C56, DATA_RPS_T1C2) VALUES (%1, NULL, 'P', 1, 'H', '%2')")
                           .arg(chave)
                           .arg(QLatin1String(data))),
            qPrintable(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VR_LIQ_SERV) "
                                      "VALUES (%1, 1, 1, 10, 10)")
                           .arg(chave)) });
    };
    rps(5010, "2026-12-13", "NULL, NULL");
    rps(5011, "2026-12-14", "NULL, NULL");
    inserirDuplicata(5011, QStringLiteral("RPS5011-1"), QStringLiteral("Q"));
    // The note's own day, 14/12, is open, but its receivable was settled on the closed 13/12. This
    // case is refused because of the receipt alone, and its message names the receivable.
    executarSql({ "UPDATE DUP_REC SET DATA_PAGAMENTO = '2026-12-13', FILIAL = 1, FORMA_PG = 1, VALOR_RECEBIDO = 10, "
                  "TURNO_CAIXA = '01', DEPARTAMENTO_CAIXA = 'LOJA' WHERE CHAVE_TABELA_VENDA = 5011" });
    rps(5012, "2026-12-13", "'OS', '77'");
    rps(5013, "2026-12-14", "NULL, NULL");
    rps(5014, "2026-12-14", "NULL, NULL");
    // True needs exactly one row in each of the three tables, so it proves that nothing was
    // removed. False says no more than that at least one of them is gone.
    const auto existe = [this](int chave) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE CHAVE_TABELA = %1").arg(chave)) == 1
            && contar(QStringLiteral("SELECT COUNT(*) FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = %1").arg(chave)) == 1
            && contar(QStringLiteral("SELECT COUNT(*) FROM VEN_PLANO WHERE CHAVE_TABELA = %1").arg(chave)) == 1;
    };
    const struct {
        int chave;
        const char* aviso; // the refusal; none: deleted after its question
    } casos[] = {
        { 5010, "Caixa para 13/12/2026, turno 01 já foi fechado.|O documento conta nele, e um caixa fechado não muda" },
        { 5011, "Caixa para 13/12/2026, turno 01 já foi fechado.|A conta a receber RPS5011-1 foi baixada nele" },
        { 5012, nullptr },
        { 5013, nullptr },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        // Clearing first matters for the check that the question did not appear: it looks at
        // everything shown since the last clearing.
        mensagens().limpar();
        LinhaGerenciadorNF linha;
        linha.chaveTabela = c.chave;
        if (c.aviso) {
            mensagens().responder(RespOK);
            EXPECT_FALSE(BtnExcluirRPS(linha).atualizarLista);
            EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.aviso)));
            EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Deseja realmente excluir")));
            EXPECT_TRUE(existe(c.chave));
            // Of the refused notes 5011 alone has a receivable, hence 1 for it and 0 for 5010.
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = %1").arg(c.chave)),
                c.chave == 5011 ? 1 : 0);
        } else {
            mensagens().responder(RespSim);
            EXPECT_TRUE(BtnExcluirRPS(linha).atualizarLista);
            EXPECT_FALSE(existe(c.chave));
        }
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
    }

    // The other workstation's update runs when the question appears: 14/12 is open at the first
    // check and closed by the time the answer comes back, so the deletion must look at the day
    // again after the question. This has to follow the loop, since note 5013 needs 14/12 open.
    trocarMensagens(std::make_unique<pellurix::teste::MensagensComOutraEstacao>(QStringLiteral("Deseja realmente excluir"),
        [this] { executarSql({ "UPDATE AB_CAIX SET SITUACAO = 'F' WHERE DATA = '2026-12-14'" }); }));
    // Two answers, one for the question and one for the refusal that comes after it. They are
    // queued after the exchange because the message object is a new one.
    mensagens().responder({ RespSim, RespOK });
    LinhaGerenciadorNF linha;
    linha.chaveTabela = 5014;
    EXPECT_FALSE(BtnExcluirRPS(linha).atualizarLista);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia 14/12/2026 não está mais aberto")));
    EXPECT_TRUE(existe(5014));
}

// A pending RPS whose receivable was settled by a bank credit: the deletion is refused in words naming it (the
// credit is in the ledger) and nothing of the document goes.
TEST_F(GerenciadorNFe, RPSPendenteComDuplicataBaixadaPorCreditoBancarioNaoSeExclui)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, CODIGO_CLIENTE, DATA_EMISSAO) VALUES "
                  "(5004, 'NFS', 1, 0, 1, '2026-12-14')",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_RPS_T1C3, STATUS_T1C44, FILIAL_T1C45, AMBIENTE_T1C56) VALUES "
        "(5004, NULL, 'P', 1, 'H')" });
    inserirDuplicata(5004, QStringLiteral("RPS14-1"), QStringLiteral("Q"));
    // The ledger entry number is what marks the receivable as settled by a bank credit; no payment
    // date is set here.
    executarSql({ "UPDATE DUP_REC SET NUMERO_LCTO_BANC = 88 WHERE CHAVE_TABELA_VENDA = 5004" });
    LinhaGerenciadorNF linha;
    linha.chaveTabela = 5004;
    // Unlike a closed day, which is refused before the question, this refusal comes after a yes,
    // so an answer is needed for each box.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(BtnExcluirRPS(linha).atualizarLista);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A conta a receber Nr RPS14-1 foi baixada com crédito bancário")));
    // The receivable is counted along with the document's rows, since a refusal halfway through
    // must not leave one removed without the others.
    for (const char* sql : { "SELECT COUNT(*) FROM VEN_BASIC WHERE CHAVE_TABELA = 5004",
             "SELECT COUNT(*) FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = 5004",
             "SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 5004" })
        EXPECT_EQ(contar(QLatin1String(sql)), 1) << sql;
}

} // namespace
} // namespace pellurix::nfe
