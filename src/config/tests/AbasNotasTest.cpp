/*
 * Takes the invoice tabs through a round trip: rows are stored for a branch, Carrega_Configuracao
 * turns them into screen values held by control name, the test edits some of them, and salvar
 * writes them back so that the raw rows can be compared. Settings live in two places, CONFIG for
 * the branch and the machine INI for the workstation, and the tests read both directly.
 * Verifica_Campos_Configuracao is called apart from salvar and hands back a refusal naming the
 * control or title. Steps inside a test build on the rows that earlier steps left, so their order
 * matters. The printer pages depend on the branch number in the shared session instead of on
 * screen values.
 */
#include "config/AbasNotas.h"

#include "config/CargaConfiguracao.h"
#include "config/GravacaoConfiguracao.h"
#include "config/tests/ConfiguracaoTeste.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/RotinasSistema.h"

#include <QDir>
#include <QFile>

// The tabs NF, NFC-e and NFS-e on a new branch: what the load shows from the stored rows and what the save
// writes back.
namespace pellurix {
namespace {

// Adds a direct view of the workstation's INI to the branch fixture. The rows in CONFIG are read
// with armazenado, whose second argument 2 is the branch these tests work on.
class AbasNotas : public FilialComConfiguracao {
protected:
    // Reads one key of section GERAL straight from the file instead of through
    // Carrega_Configuracao, so a test sees what really reached the disk and not what a load would
    // fill in.
    static QString estacao(const char* chave)
    {
        return Le_Valor_Ini(plataforma::caminhoLocal(Arquivo_Ini_Maquina_Local()), QStringLiteral("GERAL"),
            QString::fromLatin1(chave));
    }
};

// Covers both storage forms of the complementary text: seven separate lines joined with line
// breaks on load, and one text cut into pieces of 1000 characters on save.
TEST_F(AbasNotas, TextoComplementarEmPedacosDeMilEMigracaoDasSeteLinhas)
{
    // The older storage: one line a key, no flag.
    gravar("Nota_Fiscal-Obs1", QStringLiteral("LINHA UM"));
    gravar("Nota_Fiscal-Obs2", QStringLiteral("LINHA DOIS"));
    gravar("Nota_Fiscal-Obs7", QStringLiteral("LINHA SETE"));
    ValoresTela tela = Carrega_Configuracao();
    EXPECT_EQ(tela.valor(QStringLiteral("memoInfo")), QStringLiteral("LINHA UM\nLINHA DOIS\n\n\n\n\nLINHA SETE"));

    QString texto;
    // The letters repeat every 26 characters, and 1000 is no multiple of 26, so the pieces begin
    // differently: the first with A, the second with M (1000 % 26 = 12) and the third with Y (2000
    // % 26 = 24). Pieces stored in the wrong order would therefore show.
    for (int i = 0; i < 2500; ++i)
        texto += QChar(u'A' + i % 26);
    tela.definir(QStringLiteral("memoInfo"), texto);
    ASSERT_TRUE(salvar(tela).gravado);
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL-OBS1"), 2), texto.left(1000));
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL-OBS2"), 2), texto.mid(1000, 1000));
    // The last piece holds the remaining 500 characters.
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL-OBS3"), 2), texto.mid(2000));
    // Pieces past the end of the text must end up empty. Were "LINHA SETE" left in the seventh
    // row, the next load would append it to the new text.
    for (const char* vazia : { "NOTA_FISCAL-OBS4", "NOTA_FISCAL-OBS5", "NOTA_FISCAL-OBS6", "NOTA_FISCAL-OBS7" })
        EXPECT_EQ(armazenado(QString::fromLatin1(vazia), 2), QString()) << vazia;
    EXPECT_EQ(armazenado(QStringLiteral("NFE_JA_CONVERTEU_INF_COMP"), 2), QStringLiteral("S"));
    // The pieces now come back joined without line breaks at 1000 and 2000, unlike the older lines
    // above.
    EXPECT_EQ(Carrega_Configuracao().valor(QStringLiteral("memoInfo")), texto);

    // A ";" is refused before anything is written.
    tela.definir(QStringLiteral("memoInfo"), QStringLiteral("A;B"));
    // The compulsory fields are filled first, since a single refusal is returned and one about
    // another field would hide the one expected for memoInfo.
    preencherObrigatorios(tela);
    const auto recusa = Verifica_Campos_Configuracao(tela);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->controle, QStringLiteral("memoInfo"));
}

// Checks that a value the screen cannot show, such as a contingency type of "10", survives a save,
// while a blank series is replaced by its default.
TEST_F(AbasNotas, ValoresDaAbaNFCeComoGuardados)
{
    gravar("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", QStringLiteral("10"));
    gravar("NOTA_FISCAL_CONSUMIDOR_SERIENF", QStringLiteral(" "));
    gravar("NOTA_FISCAL_CONSUMIDOR_TEMPO_DETECTA_CONTINGENCIA", QStringLiteral("15"));
    gravar("NOTA_FISCAL_CONSUMIDOR_TEMPO_TENTATIVA_ENVIO", QStringLiteral("7"));
    gravar("NOTA_FISCAL_CONSUMIDOR_CONSULTA_ANTES_ENVIO", QStringLiteral("S"));
    gravar("NOTA_FISCAL_CONTINGENCIA_MAQUINA", QStringLiteral("OUTRO-PC"));
    gravar("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA", QStringLiteral("S"));
    ValoresTela tela = Carrega_Configuracao();
    // No entry matches "10", so the list has nothing selected. The save further down must not turn
    // this -1 into a stored value.
    EXPECT_EQ(tela.posicao(QStringLiteral("C_Tipo_De_Contigencia")), -1);
    EXPECT_EQ(tela.valor(QStringLiteral("E_NFCe_Serie_Utilizada")), QStringLiteral("1"));
    EXPECT_EQ(tela.posicao(QStringLiteral("cbbTempoDeteccao")), 2); // "10 Minuto(s)"
    EXPECT_EQ(tela.posicao(QStringLiteral("CB_TentativasReenvio")), 2); // "3 Segundo(s)"
    EXPECT_EQ(tela.posicao(QStringLiteral("cbbTempoConsulta")), -1);
    // The row was stored as "S", yet the load gives "N" here, and the save then stores "N".
    // Loading and saving this screen therefore changes the row.
    EXPECT_EQ(tela.valor(QStringLiteral("C_Consultar_Antes_Envio")), QStringLiteral("N"));
    // The box is ticked when the row names this computer. "OUTRO-PC" is a different one, so it
    // shows unticked.
    EXPECT_EQ(tela.valor(QStringLiteral("chkPcContingencia")), QStringLiteral("N"));
    EXPECT_EQ(tela.posicao(QStringLiteral("C_NFCe_Ambiente")), 1);
    // The first opening on this workstation asks at every order, written at once.
    EXPECT_EQ(estacao("TIPO_EMISSAO_NFCE"), QStringLiteral("1"));
    // No save has run yet, so the load itself wrote these INI keys.
    EXPECT_EQ(estacao("TIPO_IMPRESSAO_NFCE"), QStringLiteral("0"));
    // The INI and the screen run in opposite directions: "1" in TIPO_EMISSAO_NFCE shows as "N"
    // here, and choosing "S" at the end of this test writes "0".
    EXPECT_EQ(tela.valor(QStringLiteral("rgEmissaoDireta")), QStringLiteral("N"));

    // Unticking the machine of another computer leaves it; the automatic control goes to "N".
    tela.definir(QStringLiteral("chkUsaControleContingencia"), QStringLiteral("N"));
    // An emptied series is stored as "1", the same default that the load used for the blank row.
    tela.definir(QStringLiteral("E_NFCe_Serie_Utilizada"), QString());
    ASSERT_TRUE(salvar(tela).gravado);
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA"), 2), QStringLiteral("10"));
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), 2), QStringLiteral("1"));
    // Times no entry of their lists shows are kept as stored.
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_TEMPO_DETECTA_CONTINGENCIA"), 2), QStringLiteral("15"));
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_TEMPO_TENTATIVA_ENVIO"), 2), QStringLiteral("7"));
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_CONSULTA_ANTES_ENVIO"), 2), QStringLiteral("N"));
    // The box was unticked on load and stays so. Clearing the row in that case would take the
    // queue away from the other computer.
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), 2), QStringLiteral("OUTRO-PC"));
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA"), 2), QStringLiteral("N"));
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE"), 2), QStringLiteral("1"));
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_ELETRONICA_AMBIENTE"), 2), QStringLiteral("1"));

    // This computer takes the queue; unticking it then clears it.
    tela = Carrega_Configuracao();
    // Ticking the box replaces "OUTRO-PC" with this computer's name, whichever machine held the
    // row before.
    tela.definir(QStringLiteral("chkPcContingencia"), QStringLiteral("S"));
    ASSERT_TRUE(salvar(tela).gravado);
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), 2), Nome_Computador());
    tela = Carrega_Configuracao();
    EXPECT_EQ(tela.valor(QStringLiteral("chkPcContingencia")), QStringLiteral("S"));
    // Now the row names this computer, so unticking clears it, in contrast to the first save.
    tela.definir(QStringLiteral("chkPcContingencia"), QStringLiteral("N"));
    ASSERT_TRUE(salvar(tela).gravado);
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), 2), QString());

    // Printing directly needs a printer; the workstation keys are written with the save.
    tela = Carrega_Configuracao();
    preencherObrigatorios(tela);
    tela.definir(QStringLiteral("rgImpressora"), QStringLiteral("1"));
    // With rgImpressora at "1" an empty printer name is refused; the same screen values are then
    // completed and saved below.
    tela.definir(QStringLiteral("C_Impressora"), QString());
    const auto recusa = Verifica_Campos_Configuracao(tela);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->titulo, QStringLiteral("IMPRESSORA NFC-E"));
    tela.definir(QStringLiteral("C_Impressora"), QStringLiteral("ELGIN i9"));
    tela.definir(QStringLiteral("rgEmissaoDireta"), QStringLiteral("S"));
    ASSERT_TRUE(salvar(tela).gravado);
    EXPECT_EQ(estacao("TIPO_EMISSAO_NFCE"), QStringLiteral("0"));
    EXPECT_EQ(estacao("TIPO_IMPRESSAO_NFCE"), QStringLiteral("1"));
    EXPECT_EQ(estacao("IMPRESSORA_PADRAO_NFCE"), QStringLiteral("ELGIN i9"));
}

// The three service fields show a whole line of their list but are stored as the bare code, so the
// load has to find the line by its code and the save has to cut it back.
TEST_F(AbasNotas, ListasDaNFSeEProtocoloDaEstacao)
{
    // QFile does not create missing folders, so the directory has to exist before the lists are
    // written.
    QDir().mkpath(pasta(QStringLiteral("Dados")));
    // A failed ASSERT_TRUE in here leaves the lambda but not the test, which goes on to the load.
    // The file is flushed and closed when f goes out of scope, before the lists are read.
    const auto escrever = [&](const char* nome, const char* conteudo) {
        QFile f(pasta(QStringLiteral("Dados/")) + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    // In this list the code is padded with blanks to twelve columns, while the other two lists
    // separate it from the description with " - ".
    escrever("ServicosLC116.txt", "01          Servicos de informatica e congeneres.\n01.01       Analise e desenvolvimento de sistemas.\n14.01       Lubrificacao, limpeza, lustracao, revisao.\n");
    escrever("CNAE.txt", "0111-3/01 - Cultivo de arroz\n4520-0/01 - Servicos de manutencao e reparacao mecanica de veiculos automotores\n");
    escrever("NBS.txt", "1.0101.11.00 - Servicos de construcao de edificacoes residenciais\n");
    gravar("OS-RAMO_SERVICO", QStringLiteral("14.01"));
    gravar("OS-CNAE", QStringLiteral("4520-0/01"));
    gravar("NFSE_NBS", QStringLiteral("1.0101.11.00"));
    gravar("NFSE_REGIME", QStringLiteral("3"));
    gravar("NFSE_DEDUZIR_COTA_PARCEIRO", QStringLiteral(" "));
    ValoresTela tela = Carrega_Configuracao();
    // The trailing blank in the expected prefix proves that the full entry was found, as a bare
    // "14.01" would not match it.
    EXPECT_TRUE(tela.valor(QStringLiteral("cbRamoServico")).startsWith(QStringLiteral("14.01 ")));
    EXPECT_TRUE(tela.valor(QStringLiteral("cbCNAE")).startsWith(QStringLiteral("4520-0/01 ")));
    EXPECT_TRUE(tela.valor(QStringLiteral("cbNBS")).startsWith(QStringLiteral("1.0101.11.00 ")));
    EXPECT_EQ(tela.posicao(QStringLiteral("cbRegime")), 3);
    EXPECT_EQ(tela.posicao(QStringLiteral("rgSalaoParceiro")), 0);
    EXPECT_EQ(tela.posicao(QStringLiteral("cbAmbienteNFSe")), 1);

    // "01" leaves the service unchosen.
    gravar("OS-RAMO_SERVICO", QStringLiteral("01"));
    // The list does contain a line for "01", so the field is blank because of the code itself and
    // not because an entry is missing. This load is separate, and tela still holds the "14.01"
    // line.
    EXPECT_EQ(Carrega_Configuracao().valor(QStringLiteral("cbRamoServico")), QString());

    tela.definir(QStringLiteral("cbSSLType"), QStringLiteral("LT_TLSv1"));
    ASSERT_TRUE(salvar(tela).gravado);
    // The row was "01" just before the save; the screen's "14.01" line replaces it, reduced to its
    // code.
    EXPECT_EQ(armazenado(QStringLiteral("OS-RAMO_SERVICO"), 2), QStringLiteral("14.01"));
    EXPECT_EQ(armazenado(QStringLiteral("OS-CNAE"), 2), QStringLiteral("4520-0/01"));
    EXPECT_EQ(armazenado(QStringLiteral("NFSE_NBS"), 2), QStringLiteral("1.0101.11.00"));
    EXPECT_EQ(armazenado(QStringLiteral("NFSE_REGIME"), 2), QStringLiteral("3"));
    // The workstation keeps the protocol as chosen (the component never goes below TLS 1.2); CONFIG has none.
    EXPECT_EQ(estacao("SSLTYPE"), QStringLiteral("LT_TLSv1"));
    EXPECT_EQ(armazenado(QStringLiteral("SSLTYPE"), 2), QString());
    // CONFIG has no row for the protocol, so this value can only come from the INI.
    EXPECT_EQ(Carrega_Configuracao().valor(QStringLiteral("cbSSLType")), QStringLiteral("LT_TLSv1"));
}

// An installation without the NFS-e lists (or a code its list lacks) shows the stored code as it is, and a save
// of the screen keeps it.
TEST_F(AbasNotas, CodigoDeServicoForaDaListaMostradoEMantido)
{
    gravar("OS-RAMO_SERVICO", QStringLiteral("14.01"));
    gravar("OS-CNAE", QStringLiteral("5611-2/01"));
    ValoresTela tela = Carrega_Configuracao();
    // Full equality here, not a prefix: without a list line the field carries the code with no
    // description.
    EXPECT_EQ(tela.valor(QStringLiteral("cbRamoServico")), QStringLiteral("14.01"));
    EXPECT_EQ(tela.valor(QStringLiteral("cbCNAE")), QStringLiteral("5611-2/01"));
    ASSERT_TRUE(salvar(tela).gravado);
    EXPECT_EQ(guardado("OS-RAMO_SERVICO"), QStringLiteral("14.01"));
    EXPECT_EQ(guardado("OS-CNAE"), QStringLiteral("5611-2/01"));

    // "01" shows no service chosen, and stays "01".
    gravar("OS-RAMO_SERVICO", QStringLiteral("01"));
    tela = Carrega_Configuracao();
    EXPECT_EQ(tela.valor(QStringLiteral("cbRamoServico")), QString());
    // The screen value is empty at this point, so the save must not take the blank for a new code.
    ASSERT_TRUE(salvar(tela).gravado);
    EXPECT_EQ(guardado("OS-RAMO_SERVICO"), QStringLiteral("01"));
}

TEST_F(AbasNotas, SegredosDasAbasNuncaMostradosEGuardadosCifrados)
{
    ValoresTela tela = Carrega_Configuracao();
    const struct {
        const char *controle, *chave;
    } segredos[] = { { "edtSenhaCertificado", "NOTA_FISCAL_ELETRONICA_SENHA_CERTIFICADO" },
        { "edtCSRT", "CSRT_RESPONSAVEL_TECNICO" }, { "edtSenhaWeb", "NFSE_WS_SENHA" },
        { "edtFraseSecWeb", "NFSE_WS_FRASE_SEC" }, { "edtChaveAcessoWeb", "NFSE_WS_CHAVE_ACESSO" },
        { "edtChaveAutorizWeb", "NFSE_WS_CHAVE_AUTORIZ" } };
    // Each secret contains its control's name, so two keys mixed up between load and save would
    // give a wrong text.
    for (const auto& s : segredos)
        tela.definir(QString::fromLatin1(s.controle), QStringLiteral("segredo ") + QString::fromLatin1(s.controle));
    ASSERT_TRUE(salvar(tela).gravado);
    const ValoresTela lida = Carrega_Configuracao();
    for (const auto& s : segredos) {
        SCOPED_TRACE(s.controle);
        const QString claro = QStringLiteral("segredo ") + QString::fromLatin1(s.controle);
        EXPECT_EQ(lida.valor(QString::fromLatin1(s.controle)), QString());
        // As the value itself comes back empty, this set is how the screen learns that a secret is
        // stored.
        EXPECT_TRUE(lida.segredosGuardados.contains(QString::fromLatin1(s.controle)));
        EXPECT_NE(armazenado(QString::fromLatin1(s.chave), 2), claro);
        // Le_Config returns the clear text although the raw row differs from it, so readers of
        // these keys must go through it and not read the row.
        EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QString::fromLatin1(s.chave)), claro);
    }
    // A save with the fields left blank keeps what is stored.
    ValoresTela outra = Carrega_Configuracao();
    // A blank secret field means "unchanged". Treating it as a new value would wipe all six
    // secrets on an ordinary save.
    ASSERT_TRUE(salvar(outra).gravado);
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("NFSE_WS_SENHA")), QStringLiteral("segredo edtSenhaWeb"));
}

TEST_F(AbasNotas, PaginasDeTesteDaImpressoraDeNotas)
{
    // A branch without rows: 66 lines a page for the compressed page, 94 for the normal one.
    sessao().iCodigoFilial = 3;
    RelatorioTexto comprimida = Pagina_Teste_NF(true);
    EXPECT_EQ(comprimida.configuracao().linhasPorPagina, 66);
    EXPECT_EQ(comprimida.configuracao().linhasPorPolegada, 8);
    ASSERT_EQ(comprimida.paginas().size(), 2);
    // The page has 110 lines in all, which at 66 a page need two pages.
    EXPECT_EQ(comprimida.paginas()[0].size() + comprimida.paginas()[1].size(), 110);
    EXPECT_EQ(comprimida.paginas()[0][0].texto.size(), 137);
    EXPECT_TRUE(comprimida.paginas()[0][0].texto.startsWith(QStringLiteral("01234567890123")));
    RelatorioTexto normal = Pagina_Teste_NF(false);
    EXPECT_EQ(normal.paginas().size(), 1);
    // The last line of the normal page is 80 characters wide, against 137 for the compressed one.
    EXPECT_EQ(normal.paginas()[0].last().texto, QStringLiteral("1234567890").repeated(8));
    // With rows, the stored page length.
    sessao().iCodigoFilial = 2;
    // The session is back on branch 2 before the row is written. With 40 lines a page the 110
    // lines give three pages: 40, 40 and 30.
    gravar("Nota_Fiscal-TamanhoPagina", QStringLiteral("40"));
    EXPECT_EQ(Pagina_Teste_NF(true).paginas().size(), 3);
    RelatorioTexto ativar = Ativacao_8LPP_NF();
    EXPECT_EQ(ativar.configuracao().linhasPorPagina, 2);
    // Two lines fit on a page, so the third line opens the second page.
    EXPECT_EQ(ativar.paginas()[1][0].texto, QStringLiteral("Teste3 para ativar impressora em 8LPP"));
}

TEST_F(AbasNotas, SemCRTOuTipoDeCertificadoOSalvarERecusado)
{
    ValoresTela tela = Carrega_Configuracao();
    preencherObrigatorios(tela);
    // Position -1 stands for a list with nothing chosen, while 0 below is a valid choice.
    tela.definir(QStringLiteral("CB_CRT"), QStringLiteral("-1"));
    const auto recusa = Verifica_Campos_Configuracao(tela);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->controle, QStringLiteral("CB_CRT"));
    tela.definir(QStringLiteral("CB_CRT"), QStringLiteral("0"));
    tela.definir(QStringLiteral("CB_TipoCertificadoDigital"), QStringLiteral("-1"));
    // With the first field put right, the check gets as far as the certificate kind.
    EXPECT_EQ(Verifica_Campos_Configuracao(tela)->controle, QStringLiteral("CB_TipoCertificadoDigital"));
    // A stored certificate kind in small letters is recognised; an unknown one shows "ckFile" with a note.
    gravar("Nota_Fiscal_Eletronica_TIPO_CERTIF", QStringLiteral("ckmemory"));
    EXPECT_EQ(Carrega_Configuracao().posicao(QStringLiteral("CB_TipoCertificadoDigital")), 3);
    gravar("Nota_Fiscal_Eletronica_TIPO_CERTIF", QStringLiteral("PFX"));
    tela = Carrega_Configuracao();
    EXPECT_EQ(tela.posicao(QStringLiteral("CB_TipoCertificadoDigital")), 1);
    // The unknown kind does not stop the load; it leaves one notice beside the fallback position.
    EXPECT_EQ(tela.avisosCarga.size(), 1);
}

} // namespace
} // namespace pellurix
