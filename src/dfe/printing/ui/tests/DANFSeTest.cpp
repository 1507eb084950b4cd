/*
 * Prints service notes through the DANFS-e report and reads the output back as text, document
 * metadata and QR codes. SetUp joins one component holding two notes to one report object, so a
 * test changes a note or a report property, prints, and looks at the result. Output goes to PDF
 * files in a temporary folder, to a stream, to a recording print destination or into an e-mail.
 * ArquivoPDF() has to be read after the print it belongs to, since the next one replaces it. The
 * print destination is global state, which SetUp installs and TearDown takes out.
 */
#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/printing/ui/DANFSeRL.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "email/DfxMailSmtp.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "testsupport/Literais.h"
#include "testsupport/ServidorSmtpTeste.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe::printing {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

// Links are URLs: their values come percent-encoded.
const QString kLinkDANFSe = QStringLiteral("https://nfse.teste/visualizar?numero=1234&codigo=AB12%C3%A7");

// A component for Brasília with the DANFS-e linked, its folders in a temporary one, and two notes: a
// foreign taker with a link, and a cancelled one whose taker has no street.
class DANFSe : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    nfse::TDfxNFSeX componente;
    // Declared after the component it points at, so it is destroyed first and its pointer stays
    // good until then.
    TDfxNFSeXDANFSeRL danfse;
    // Not owned: the global print destination holds the recorder, so this pointer is good only
    // until TearDown replaces it.
    teste::DestinoGravador* destino = nullptr;

    void SetUp() override
    {
        // A non-empty PELLURIX_MANTER_PDF turns the automatic removal off, and the written PDFs
        // stay on disk after the run.
        pasta.setAutoRemove(qEnvironmentVariableIsEmpty("PELLURIX_MANTER_PDF"));
        auto gravador = std::make_unique<teste::DestinoGravador>();
        // Taken before the move below, which leaves gravador empty.
        destino = gravador.get();
        definirDestinoImpressao(std::move(gravador));
        componente.ConfiguracoesDFe().Arquivos().setIniServicos(pasta.filePath(QStringLiteral("sem-servicos.ini")));
        nfse::TConfiguracoesNFSe& conf = componente.Configuracoes();
        // Asks for the long file name that the tests spell out in full, built from place, month,
        // CNPJ and number rather than from the number alone.
        conf.Arquivos.NomeLongoNFSe = true;
        conf.Geral.Emitente.RazSocial = t("Clínica Exemplo Ltda");
        conf.Geral.Emitente.CNPJ = QStringLiteral("11222333000181");
        conf.Geral.Emitente.DadosEmitente.Telefone = QStringLiteral("6133334444");
        componente.SetCodigoMunicipio(5300108);
        // The link goes both ways: the component also knows the report, which the last check of
        // the several-notes test relies on.
        danfse.setDfxNFSe(&componente);
        danfse.PathPDF = pasta.path();
        danfse.Prefeitura = { t("PREFEITURA DO DISTRITO FEDERAL"), t("Secretaria de Economia") };
        // Not production, so the notice "SEM VALOR FISCAL" is expected; the cancelled note's test
        // switches this to see it go.
        danfse.Producao = nfse::snNao;
        // A stand-by street for a taker whose note brings none. The second note depends on it.
        danfse.Tomador.Endereco = QStringLiteral("Rua do Cadastro 10");

        nfse::TNFSe& estrangeiro = componente.Notas().New().NFSe();
        preencher(estrangeiro, QStringLiteral("1234"));
        estrangeiro.Link = kLinkDANFSe;
        estrangeiro.Tomador.RazaoSocial = QStringLiteral("Acme S.A.");
        // Identified by a NIF alone. With no CPF or CNPJ, the "CNPJ: ;" in the PDF's keywords is
        // expected to stay blank.
        estrangeiro.Tomador.Identificacao.Nif = QStringLiteral("AR-30712345671");
        estrangeiro.Tomador.Endereco.Endereco = QStringLiteral("Avenida Corrientes 1000");
        estrangeiro.Tomador.Endereco.UF = QStringLiteral("EX");
        // Expected to print as a name, "Pais: ARGENTINA", after the street.
        estrangeiro.Tomador.Endereco.CodigoPais = 639;

        nfse::TNFSe& cancelada = componente.Notas().New().NFSe();
        preencher(cancelada, QStringLiteral("1235"));
        cancelada.Tomador.RazaoSocial = QStringLiteral("Maria Souza");
        cancelada.Tomador.Identificacao.CpfCnpj = QStringLiteral("12345678909");
        // A postal code without a street: the print must join the configured street with this
        // code, giving "Rua do Cadastro 10 - CEP: 70000-100".
        cancelada.Tomador.Endereco.CEP = QStringLiteral("70000100");
        // Nothing else here marks the note as cancelled; the printed "NFS-e CANCELADA" hangs on
        // this date.
        cancelada.NfseCancelamento.DataHora = QDateTime(QDate(2024, 3, 6), QTime(9, 0));
    }
    void TearDown() override { definirDestinoImpressao(nullptr); }

    // Sets what both notes share. Taker, link and cancellation are left to the caller, and fields
    // not named here keep what they had.
    static void preencher(nfse::TNFSe& n, const QString& numero)
    {
        n.Numero = numero;
        n.CodigoVerificacao = QStringLiteral("AB12CD34");
        n.DataEmissao = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15));
        n.Competencia = n.DataEmissao;
        n.IdentificacaoRps = { QStringLiteral("77"), QStringLiteral("A"), nfse::trRPS };
        n.Prestador.Identificacao.CpfCnpj = QStringLiteral("11222333000181");
        n.Servico.Discriminacao = QStringLiteral("Consulta de rotina\r\nRetorno em 30 dias");
        n.Servico.ItemListaServico = QStringLiteral("04.03");
        n.Servico.Valores.ValorServicos = d("1500");
        n.Servico.Valores.ValorLiquidoNfse = d("1500");
        n.Servico.Valores.Aliquota = d("2");
    }

    // Returns the note inside the component's list, not a copy, so a change made through it shows
    // in the next print.
    nfse::TNFSe& nota(int indice) { return componente.Notas().Item(indice).NFSe(); }

    QString textoDoPDF(const QString& arquivo) { return teste::TextoSimplificado(teste::TextoPDF(arquivo)); }
};

TEST_F(DANFSe, PdfDaNotaTemTituloTextosEQRCodeDoLink)
{
    danfse.ImprimirDANFSePDF(&nota(0));
    const QString arquivo = danfse.ArquivoPDF();
    // The name in parts: 53 opens the municipality code 5300108, 2403 is March 2024, then come the
    // 14 digits of the issuer's CNPJ, 56, and the number 1234 filled with zeros to 15 digits.
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("5324031122233300018156000000000001234-nfse.pdf"));
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QDir(pasta.path()).absolutePath());
    const auto info = teste::InfoPDF(arquivo);
    EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("NFSe - 1234"));
    EXPECT_EQ(info.value(QStringLiteral("Keywords")),
        t("Número:1234; Data de emissão: 05/03/2024; Tomador: Acme S.A.; CNPJ: ; Valor total: 1.500,00"));
    EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("1"));

    const QString texto = textoDoPDF(arquivo);
    for (const QString& esperado : { t("Clínica Exemplo Ltda"), QStringLiteral("11.222.333/0001-81"),
             t("PREFEITURA DO DISTRITO FEDERAL"), t("Secretaria de Economia"), QStringLiteral("NIF: AR-30712345671"),
             QStringLiteral("Avenida Corrientes 1000, Pais: ARGENTINA"), QStringLiteral("Consulta de rotina"),
             QStringLiteral("Retorno em 30 dias"), t("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"),
             QStringLiteral("R$ 1.500,00"), QStringLiteral("AB12CD34"), QStringLiteral("05/03/2024 14:30:15") })
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // Sistema and ImprimeCanhoto were left unset, so neither the credit line nor the receipt stub
    // may appear.
    EXPECT_FALSE(texto.contains(QStringLiteral("Desenvolvido por")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Recebi(emos)")));
    // Comparing whole lists demands exactly one QR code, and its text must keep the link's percent
    // escapes as they are.
    EXPECT_EQ(teste::QRCodesPDF(arquivo), QStringList { kLinkDANFSe });
}

// The labels spelt right, the RPS's series printed under "Série do RPS", and the municipal activity shown: its
// description when the answer brings one, else its code.
TEST_F(DANFSe, RotulosSerieDoRpsEAtividadeDoMunicipio)
{
    nota(0).Servico.CodigoTributacaoMunicipio = QStringLiteral("140100");
    // Both notes carry the same code but only this one gets a description, so the two prints
    // separate the fallback from the preferred text.
    nota(1).Servico.CodigoTributacaoMunicipio = QStringLiteral("140100");
    nota(1).DescricaoCodigoTributacaoMunicipio = t("Manutenção de máquinas");
    // A series unlikely to occur in other printed text; the "A" set by preencher would match
    // almost anything.
    for (const int i : { 0, 1 })
        nota(i).IdentificacaoRps.Serie = QStringLiteral("S7Q");
    for (const auto& [indice, atividade] :
        { std::pair { 0, QStringLiteral("140100") }, std::pair { 1, t("Manutenção de máquinas") } }) {
        danfse.ImprimirDANFSePDF(&nota(indice));
        const QString texto = textoDoPDF(danfse.ArquivoPDF());
        for (const QString& esperado : { t("Nota Fiscal de Serviço"), t("Deduções Base Cálculo"), t("Base de Cálculo"),
                 atividade, QStringLiteral("S7Q") })
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
        // Misspelt forms of the labels, which must not turn up in either print.
        for (const char* errado : { "FIscal", "Cáculo", "Recibo Provisórios" })
            EXPECT_FALSE(texto.contains(t(errado))) << errado;
    }
}

TEST_F(DANFSe, NotaCanceladaSemRuaSemLinkEComCanhoto)
{
    danfse.ImprimeCanhoto = true;
    danfse.Sistema = QStringLiteral("Pellurix");
    danfse.Producao = nfse::snSim;
    // The letter keeps this from being a plain number; the list below looks for eleven zeros, not
    // for A-1235.
    nota(1).Numero = QStringLiteral("A-1235");
    danfse.ImprimirDANFSePDF(&nota(1));
    const QString texto = textoDoPDF(danfse.ArquivoPDF());
    for (const QString& esperado : { QStringLiteral("NFS-e CANCELADA"), QStringLiteral("CPF/CNPJ: 123.456.789-09"),
             QStringLiteral("Rua do Cadastro 10 - CEP: 70000-100"), QStringLiteral("00000000000"),
             QStringLiteral("Recebi(emos) de"), QStringLiteral("Desenvolvido por Pellurix"),
             t("Emissão:05/03/24-Tomador:Maria Souza-Total:1.500,00") })
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(t("HOMOLOGAÇÃO")));
    // This note has no Link, so no QR code is drawn.
    EXPECT_TRUE(teste::QRCodesPDF(danfse.ArquivoPDF()).isEmpty());
}

// An answer without the ISS base: the DANFS-e prints the base of the note's values, not zero; the issuer's address
// comes from the configuration when the note carries none.
TEST_F(DANFSe, BaseCalculadaEEnderecoDoPrestador)
{
    nfse::TDadosEmitente& emitente = componente.Configuracoes().Geral.Emitente.DadosEmitente;
    emitente.Endereco = QStringLiteral("SCS QUADRA 2");
    emitente.Numero = QStringLiteral("15");
    emitente.Bairro = QStringLiteral("ASA SUL");
    emitente.Municipio = QStringLiteral("BRASILIA");
    emitente.UF = QStringLiteral("DF");
    // BaseCalculo stays unset, so the report has to work it out: 100 - 20 = 80, printed as "R$
    // 80,00". The ISS agrees with it, as 2% of 80 is 1,60.
    nfse::TValores& v = nota(0).Servico.Valores;
    v.ValorServicos = d("100");
    v.ValorDeducoes = d("20");
    v.ValorIss = d("1.60");
    // Kept apart from 80, so that a match on "R$ 80,00" cannot come from the net value.
    v.ValorLiquidoNfse = d("100");
    danfse.ImprimirDANFSePDF(&nota(0));
    const QString texto = textoDoPDF(danfse.ArquivoPDF());
    for (const QString& esperado :
        { QStringLiteral("R$ 80,00"), QStringLiteral("SCS QUADRA 2, 15"), QStringLiteral("ASA SUL - BRASILIA - DF") })
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();

    const struct {
        const char *servicos, *deducoes, *desconto, *base, *esperada;
    } casos[] = {
        { "80", "0", "0", "0", "80" }, // the case met: 80,00 with ISS 1,60 printed a base of 0,00
        { "100", "20", "5", "0", "75" },
        { "100", "0", "0", "90", "90" }, // the answer's own base stands
        { "0", "0", "0", "0", "0" },
    };
    // Without a base in the answer the result is services less deductions less unconditional
    // discount, as in 100 - 20 - 5 = 75. A base other than zero wins over the sum: 90 stays 90
    // although the services are 100. With all amounts at zero the result is zero.
    for (const auto& c : casos) {
        nfse::TValores valores;
        valores.ValorServicos = d(c.servicos);
        valores.ValorDeducoes = d(c.deducoes);
        valores.DescontoIncondicionado = d(c.desconto);
        valores.BaseCalculo = d(c.base);
        EXPECT_EQ(BaseCalculoDANFSe(valores), d(c.esperada)) << c.servicos << " " << c.base;
    }
}

TEST_F(DANFSe, VariasNotasNumSoTrabalhoOuUmArquivoPorNota)
{
    // Called without a note, the report takes the component's whole list: one job with a page for
    // each of the two notes, titled with the number of the first.
    danfse.ImprimirDANFSe();
    ASSERT_EQ(destino->jobs.size(), 1);
    EXPECT_EQ(destino->jobs.first().size(), 2);
    EXPECT_EQ(destino->opcoes.first().tituloJob, QStringLiteral("NFS-e: 1234"));

    danfse.ImprimirDANFSePDF();
    // Two files were written, and ArquivoPDF() ends with the name of the last note.
    EXPECT_TRUE(danfse.ArquivoPDF().endsWith(QStringLiteral("000000000001235-nfse.pdf")));
    EXPECT_EQ(QDir(pasta.path()).entryList({ QStringLiteral("*-nfse.pdf") }).size(), 2);

    // Given a stream, both notes go into a single two-page PDF instead of one file per note.
    QBuffer fluxo;
    fluxo.open(QIODevice::ReadWrite);
    danfse.ImprimirDANFSePDF(&fluxo);
    // The PDF reader works on a path, so the stream's bytes are saved first. The name does not
    // match the *-nfse.pdf pattern counted above.
    const QString ambos = pasta.filePath(QStringLiteral("ambos.pdf"));
    QFile arquivo(ambos);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(fluxo.data());
    arquivo.close();
    EXPECT_EQ(teste::InfoPDF(ambos).value(QStringLiteral("Pages")), QStringLiteral("2"));

    TDfxNFSeXDANFSeClass base;
    // The base class has no layout to show, so viewing through it must throw and not pass
    // silently.
    EXPECT_THROW(base.VisualizarDANFSe(), nfse::EDfxNFSeException);
    danfse.setDfxNFSe(nullptr);
    // Unlinking from the report's side must also clear the component's pointer, or it would be
    // left pointing at a report that no longer serves it.
    EXPECT_EQ(componente.DANFSE(), nullptr);
}

TEST_F(DANFSe, EmailLevaXmlEPdfEApagaOPdfSeNaoForGuardado)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    const ServidorSmtpTeste::Opcoes opcoes;
    ServidorSmtpTeste peer(opcoes);
    ASSERT_TRUE(peer.iniciar()) << peer.erro().toStdString();
    email::TDfxMailSmtp smtp;
    smtp.Host = QStringLiteral("127.0.0.1");
    // Asked for after iniciar(), once the server is listening.
    smtp.Port = QString::number(peer.porta());
    smtp.From = opcoes.usuario;
    smtp.Username = opcoes.usuario;
    smtp.Password = opcoes.senha;
    smtp.TempoLimiteMs = 20000;
    componente.MAIL = &smtp;
    nfse::TNotaFiscalNFSe& nota = componente.Notas().Item(0);
    // Gives the note an XML to attach. It travels under the same long name as the PDF, with the
    // ending -nfse.xml.
    nota.XmlRps = QStringLiteral("<Rps><Numero>77</Numero></Rps>");

    // The closing false says the PDF is not to be kept: it is made, attached and then deleted. The
    // second call leaves that argument out, and the file stays.
    nota.EnviarEmail(QStringLiteral("cliente@exemplo.test"), QStringLiteral("Sua NFS-e"), {}, true, {}, {}, {}, false);
    ASSERT_EQ(peer.mensagens().size(), 1);
    // The file names are looked for in the raw message, which shows that both attachments are
    // there without decoding them.
    const QByteArray bruto = peer.mensagens().first().bruto;
    EXPECT_TRUE(bruto.contains("5324031122233300018156000000000001234-nfse.xml"));
    EXPECT_TRUE(bruto.contains("5324031122233300018156000000000001234-nfse.pdf"));
    // ArquivoPDF() still names the file after its deletion, which is what makes this check
    // possible.
    EXPECT_FALSE(QFile::exists(danfse.ArquivoPDF()));
    EXPECT_EQ(componente.Status(), 0);

    nota.EnviarEmail(QStringLiteral("cliente@exemplo.test"), QStringLiteral("Sua NFS-e"), {}, true);
    EXPECT_EQ(peer.mensagens().size(), 2);
    EXPECT_TRUE(QFile::exists(danfse.ArquivoPDF()));
    // smtp is local to this test while the component lives on until the fixture is destroyed, so
    // the pointer is withdrawn before smtp goes away.
    componente.MAIL = nullptr;
}

} // namespace
} // namespace pellurix::dfe::printing
