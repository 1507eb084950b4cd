#include "config/AbasFormularios.h"
#include "config/CargaConfiguracao.h"
#include "config/GravacaoConfiguracao.h"
#include "config/tests/ConfiguracaoTeste.h"
#include "shared/config/Configuracao.h"

#include <QDir>
#include <QFile>

namespace pellurix {
namespace {

using AbasFormularios = FilialComConfiguracao;

// Loading and saving as the stored forms say: a flag other than "S" shows unticked and goes back as "N";
// a column with blanks is stored as its digits; "Boletos-I_Uf" is the row "_UF" reads; the cheque's lines
// start at "10"; the O.S. titles at their defaults; the FTP port at "21"; the slip's texts are written only
// where the branch has none.
TEST_F(AbasFormularios, IdaEVoltaDasAbas)
{
    gravar("Boletos-I_Local", QStringLiteral("s"));
    gravar("BOLETOS-I_UF", QStringLiteral("S"));
    gravar("Boletos-C_Local", QStringLiteral("12"));
    gravar("Financeiro-422-NossoNumero", QStringLiteral("57"));
    gravar("BOLETOS-T_MEMO1", QStringLiteral("JUROS DE 1% AO DIA"));
    gravar("OS-Titulo_Obs1", QStringLiteral("  "));
    gravar("Produtos-UsarSequencial", QStringLiteral("S"));
    ValoresTela tela = Carrega_Configuracao();
    EXPECT_EQ(tela.valor(QStringLiteral("C_LocalI")), QStringLiteral("N"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_UFI")), QStringLiteral("S"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_LocalC")), QStringLiteral("12"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_VencC")), QString());
    EXPECT_EQ(tela.valor(QStringLiteral("C_VrNumL")), QStringLiteral("10"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_VrNumC")), QString());
    EXPECT_EQ(tela.valor(QStringLiteral("C_TituloObs1_OS")), QStringLiteral("Equipam./Obs"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_NomeRepresOS")), QStringLiteral("Ordem de Serviço"));
    EXPECT_EQ(tela.valor(QStringLiteral("RG_FormatoQtdeOS")), QStringLiteral("1"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_FTP_Porta")), QStringLiteral("21"));
    EXPECT_EQ(tela.valor(QStringLiteral("cbCodigoProduto")), QStringLiteral("0"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_CarreirasEtiqCli")), QStringLiteral("0"));

    tela.definir(QStringLiteral("C_VencC"), QStringLiteral("5  "));
    tela.definir(QStringLiteral("C_VrNumC"), QStringLiteral(" 7 "));
    tela.definir(QStringLiteral("C_CarreirasEtiqCli"), QStringLiteral("2"));
    tela.definir(QStringLiteral("C_NomeEmpresaOSTXT"), QString(150, QLatin1Char('X')));
    tela.definir(QStringLiteral("C_NrMaximoItensNaTelaOS"), QStringLiteral(" 5"));
    tela.definir(QStringLiteral("Pos_CaracCodBarra"), QString());
    const ResultadoGravacao r = salvar(tela);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(guardado("Boletos-I_Local"), QStringLiteral("N"));
    EXPECT_EQ(guardado("Boletos-I_Uf"), QStringLiteral("S"));
    EXPECT_EQ(guardado("Boletos-C_Vencimento"), QStringLiteral("5"));
    EXPECT_EQ(guardado("Cheque-C_Numero"), QStringLiteral("7"));
    EXPECT_EQ(guardado("Cheque-L_Local"), QStringLiteral("10"));
    EXPECT_EQ(guardado("Etiquetas_Postais-CarreirasEtiqCli"), QStringLiteral("3"));
    EXPECT_EQ(guardado("OS-NomeEmpresaOSTXT"), QString(137, QLatin1Char('X')));
    EXPECT_EQ(guardado("OS-NrMaximoItensNaTelaOS"), QStringLiteral("5"));
    EXPECT_EQ(guardado("OS-Titulo_Obs1"), QStringLiteral("Equipam./Obs"));
    EXPECT_EQ(guardado("Produtos-Pos_CaracCodBarra"), QStringLiteral("0"));
    EXPECT_EQ(guardado("Produtos-UsarSequencial"), QStringLiteral("S"));
    EXPECT_EQ(guardado("BOLETOS-T_LOCALPAGAMENTO"), QStringLiteral("PAGAVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(guardado("BOLETOS-T_MEMO1"), QStringLiteral("JUROS DE 1% AO DIA"));
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("select count(*) from CONFIG where SECAO_CAMPO = 'BOLETOS-T_MEMO6' and FILIAL = 2"))
            .toInt(),
        1);
    EXPECT_EQ(guardado("Financeiro-422-NossoNumero"), QStringLiteral("57"));
    // Saved again, a text the store set stays; one emptied meanwhile gets its default back.
    gravar("BOLETOS-T_LOCALPAGAMENTO", QString());
    tela = Carrega_Configuracao();
    ASSERT_TRUE(salvar(tela).gravado);
    EXPECT_EQ(guardado("BOLETOS-T_LOCALPAGAMENTO"), QStringLiteral("PAGAVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(guardado("BOLETOS-T_MEMO1"), QStringLiteral("JUROS DE 1% AO DIA"));
}

// A blank or lettered column stops the save before anything is written, naming the tab's failure title and
// the key; so does an empty O.S. item count.
TEST_F(AbasFormularios, PosicaoEmBrancoRecusadaAntesDeGravar)
{
    const struct {
        const char* controle;
        const char* valor;
        const char* titulo;
        const char* aba;
        const char* trecho;
    } casos[] = {
        { "C_LocalC", "   ", "ERRO BOLETAS / DUPLICATAS", "Boletas / Duplicatas", "BOLETOS-C_LOCAL|Conteúdo Inválido: Vazio" },
        { "C_FaturaSacUFL", "1a", "ERRO BOLETAS / DUPLICATAS", "Boletas / Duplicatas", "FATURA-L_SACUF|Conteúdo Inválido: 1a" },
        { "C_DataAno4DigChL", "", "ERRO CHEQUE", "Cheque", "CHEQUE-L_DATAANO4DIGCHL" },
        { "C_CEP3_C", "-1", "ERRO ABA ETIQUETAS", "Etiquetas", "ETIQUETAS_POSTAIS-C_CEP3" },
        { "C_NrMaximoItensNaTelaOS", " ", "ERRO NR. MÁX. DE ÍTENS PERM. NA TELA O.S.", "O.S.", "Guia O.S" },
    };
    for (const auto& c : casos) {
        ValoresTela tela = Carrega_Configuracao();
        preencherObrigatorios(tela);
        ASSERT_FALSE(Verifica_Campos_Configuracao(tela));
        tela.definir(QString::fromLatin1(c.controle), QString::fromUtf8(c.valor));
        const auto recusa = Verifica_Campos_Configuracao(tela);
        ASSERT_TRUE(recusa) << c.controle;
        EXPECT_EQ(recusa->titulo, QString::fromUtf8(c.titulo)) << c.controle;
        EXPECT_EQ(recusa->aba, QString::fromUtf8(c.aba)) << c.controle;
        EXPECT_EQ(recusa->controle, QString::fromLatin1(c.controle));
        EXPECT_TRUE(recusa->texto.contains(QString::fromUtf8(c.trecho))) << recusa->texto.toStdString();
    }
}

// The scale label: weight 7/5 with no value pair saves; a value start added stops and clears the value pair.
TEST_F(AbasFormularios, BalancaPorPesoOuPorValor)
{
    ValoresTela tela = Carrega_Configuracao();
    tela.definir(QStringLiteral("Pos_CaracPesBarra"), QStringLiteral("7"));
    tela.definir(QStringLiteral("SE_CaracPesBarra"), QStringLiteral("5"));
    EXPECT_FALSE(Verifica_Balanca(tela));
    tela.definir(QStringLiteral("Pos_CaracValBarra"), QStringLiteral("7"));
    const auto recusa = Verifica_Balanca(tela);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->titulo, QStringLiteral("CONFIG LEITURA DE ETIQUETA DE BALANÇA"));
    EXPECT_EQ(recusa->aba, QStringLiteral("Diversos / Produtos"));
    EXPECT_EQ(tela.valor(QStringLiteral("Pos_CaracValBarra")), QStringLiteral("0"));
    EXPECT_EQ(tela.valor(QStringLiteral("SE_CaracValBarra")), QStringLiteral("0"));
    EXPECT_FALSE(Verifica_Balanca(tela));
}

// The FTP password goes through the secret store: never in the clear in CONFIG, never shown; a blank field
// keeps it; a blank user takes the installation's default account.
TEST_F(AbasFormularios, SenhaFtpGuardadaCifrada)
{
    ASSERT_TRUE(ConfigGrava_Filial(kChaveFtpPadraoUsuario, QStringLiteral("loja"), QString(), QStringLiteral("1")));
    ValoresTela tela = Carrega_Configuracao();
    tela.definir(QStringLiteral("C_FTP_Senha"), QStringLiteral("s3nh@-ftp"));
    tela.definir(QStringLiteral("C_FTP_Porta"), QString());
    Ajusta_FTP_Antes_Gravar(tela);
    EXPECT_EQ(tela.valor(QStringLiteral("C_FTP_Usuario")), QStringLiteral("loja"));
    ASSERT_TRUE(salvar(tela).gravado);
    const QString cru = guardado("FTP-Senha");
    EXPECT_FALSE(cru.isEmpty());
    EXPECT_FALSE(cru.contains(QStringLiteral("s3nh@")));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("FTP-Senha")), QStringLiteral("s3nh@-ftp"));
    EXPECT_EQ(guardado("FTP-Usuario"), QStringLiteral("loja"));

    tela = Carrega_Configuracao();
    EXPECT_TRUE(tela.valor(QStringLiteral("C_FTP_Senha")).isEmpty());
    EXPECT_TRUE(tela.segredosGuardados.contains(QStringLiteral("C_FTP_Senha")));
    EXPECT_EQ(tela.valor(QStringLiteral("C_FTP_Porta")), QStringLiteral("21"));
    ASSERT_TRUE(salvar(tela).gravado);
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("FTP-Senha")), QStringLiteral("s3nh@-ftp"));
}

// The ruler page: 70 lines of 137 characters ending "1234567", CR LF each.
TEST_F(AbasFormularios, PaginaDeTesteDoBoleto)
{
    const QString arquivo = Arquivo_Pagina_Teste_Boleto();
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/C/PELLURIX/_Spool_13.txt"))) << arquivo.toStdString();
    ASSERT_TRUE(Grava_Pagina_Teste_Boleto(70, arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QByteArray regua;
    for (int i = 0; i < 14; ++i)
        regua += "1234567890";
    regua.truncate(137);
    ASSERT_TRUE(regua.endsWith("1234567"));
    EXPECT_EQ(bytes, (regua + "\r\n").repeated(70));
}

} // namespace
} // namespace pellurix
