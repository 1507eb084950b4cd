/*
 * Drives the NFS-e component through its public calls and checks what reaches the disk, the
 * printer, the status callback and a local municipality double. Each test builds a fixture with
 * its own temporary folder, so tests share no files. Choosing the municipality comes first,
 * because it creates the provider that emission, consultation, cancellation and note loading
 * depend on. Expected refusals are compared by their exact message, captured by a small helper
 * that turns a thrown exception into text. The longest test follows one note from emission to its
 * saved file, back through a reload and on to cancellation by key.
 */
#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/nfse/componente/DANFSeNFSe.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "dfe/nfse/tests/ComponenteHttpsTeste.h"
#include "dfe/nfse/webservice/RequisicoesNFSe.h"
#include "platform/Caminhos.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/Literais.h"
#include "testsupport/nfse/PrefeituraTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

using ::pellurix::teste::t;

// A component whose folders live in a temporary one and whose services INI is the given text (the
// shipped one when empty).
struct ComponenteNFSeFixture {
    // With no text given, no file is written and the configured path names a file that does not
    // exist; that is how a test gets the shipped table.
    explicit ComponenteNFSeFixture(const QString& servicosIni = {})
    {
        const QString ini = pasta.filePath(QStringLiteral("servicos.ini"));
        if (!servicosIni.isEmpty()) {
            // The inner block matters: the QFile is flushed and closed at its end, before the
            // component is given the path to read.
            QFile arquivo(ini);
            arquivo.open(QIODevice::WriteOnly);
            arquivo.write(servicosIni.toUtf8());
        }
        TArquivosConf& arquivos = componente.ConfiguracoesDFe().Arquivos();
        arquivos.setIniServicos(ini);
        arquivos.setPathSalvar(pasta.path() + QLatin1Char('/'));
        componente.Configuracoes().Arquivos.PathSalvar = pasta.path() + QLatin1Char('/');
        componente.Configuracoes().Arquivos.PathSchemas = pasta.path() + QStringLiteral("/Schemas/");
        // The long form is the 37-digit identifier used in file names.
        // IdentificadorDoArquivoDaNota turns it off to get the short one.
        componente.Configuracoes().Arquivos.NomeLongoNFSe = true;
    }
    // Declared before the component so that it is destroyed after it: the folder still exists
    // while the component shuts down.
    QTemporaryDir pasta;
    TDfxNFSeX componente;
};

// Records what the component asks of its DANFS-e printer.
class DANFSeGravadorNFSe : public TDfxNFSeXDANFSeBase {
public:
    // One entry per print request: the number of the note received, or "todas" when the pointer is
    // null. A test can therefore tell a single note from a request for the whole list, and can
    // count the requests.
    QStringList impressas;
    void ImprimirDANFSe(const TNFSe* nfse) override { impressas << (nfse ? nfse->Numero : QStringLiteral("todas")); }
    void ImprimirDANFSePDF(const TNFSe*) override { }
    void ImprimirDANFSePDF(QIODevice*, const TNFSe*) override { }
    QString ArquivoPDF() const override { return {}; }
};

// Gives the message of the exception thrown by the action, or an empty text when nothing was
// thrown, so comparing with a non-empty message also proves that the call failed. The message is
// read as UTF-8 because the expected ones have accents. An exception not derived from
// std::exception passes through and fails the test.
QString mensagemDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST(ComponenteNFSe, MunicipioDefineProvedorOuRecusa)
{
    // A known municipality fills in name, state, provider and layout version from its code alone.
    // The state code 53 also reaches the separate DF-e settings, which have to agree with the
    // NFS-e ones.
    ComponenteNFSeFixture brasilia;
    brasilia.componente.SetCodigoMunicipio(5300108);
    const TGeralConfNFSe& geral = brasilia.componente.Configuracoes().Geral;
    EXPECT_EQ(geral.xMunicipio, QStringLiteral("Brasilia"));
    EXPECT_EQ(geral.xUF, QStringLiteral("DF"));
    EXPECT_EQ(geral.Provedor, proISSNet);
    EXPECT_EQ(geral.Versao, ve204);
    EXPECT_NE(brasilia.componente.Provider(), nullptr);
    EXPECT_EQ(brasilia.componente.ConfiguracoesDFe().WebServices().UFCodigo(), 53);

    // The code has no section in the services table, so the message can quote only the number.
    ComponenteNFSeFixture desconhecido;
    EXPECT_EQ(mensagemDe([&] { desconhecido.componente.SetCodigoMunicipio(1234567); }),
        t("Código do Município [1234567] não Encontrado."));

    // Here the section exists but names no provider. This is a different refusal from the unknown
    // code, and it can quote the name too: [3550308/Sao Paulo].
    ComponenteNFSeFixture semProvedor(QStringLiteral("[3550308]\nNome=Sao Paulo\nUF=SP\n"));
    EXPECT_EQ(mensagemDe([&] { semProvedor.componente.SetCodigoMunicipio(3550308); }),
        t("CodIBGE/Município: [3550308/Sao Paulo] não está associado a nenhum Provedor."));

    // Zero means no municipality chosen: it is accepted without an exception and leaves the
    // provider null. The refusal comes later, with one same text from emission, consultation,
    // cancellation and even the loading of an XML, since reading a note needs the provider as
    // well.
    ComponenteNFSeFixture zero;
    zero.componente.SetCodigoMunicipio(0);
    EXPECT_EQ(zero.componente.Provider(), nullptr);
    const QString semProvedorTexto = QStringLiteral("Nenhum provedor selecionado");
    EXPECT_EQ(mensagemDe([&] { zero.componente.Emitir(QStringLiteral("1")); }), semProvedorTexto);
    EXPECT_EQ(mensagemDe([&] {
        zero.componente.ConsultarNFSeporRps(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1"));
    }),
        semProvedorTexto);
    EXPECT_EQ(mensagemDe([&] { zero.componente.CancelarNFSe(TInfCancelamento {}); }), semProvedorTexto);
    EXPECT_EQ(mensagemDe([&] { zero.componente.Notas().LoadFromString(QStringLiteral("<Rps/>")); }), semProvedorTexto);
}

TEST(ComponenteNFSe, IniGuardaConfiguracaoSemCredenciais)
{
    ComponenteNFSeFixture origem;
    TConfiguracoesNFSe& c = origem.componente.Configuracoes();
    // The values set here differ from what a fresh component holds, so finding them in the second
    // component shows they came through the file. ConsultaLoteAposEnvio is left alone to check
    // that an untouched option comes back as true.
    c.Geral.CNPJPrefeitura = QStringLiteral("00394684000153");
    c.Geral.ConsultaAposCancelar = false;
    c.Geral.Emitente.CNPJ = QStringLiteral("11222333000181");
    c.Geral.Emitente.RazSocial = t("Clínica Exemplo");
    c.Geral.Emitente.WSUser = QStringLiteral("usuario");
    c.Geral.Emitente.WSSenha = QStringLiteral("senha-secreta");
    c.Geral.Emitente.WSFraseSecr = QStringLiteral("frase-secreta");
    c.Geral.Emitente.WSChaveAcesso = QStringLiteral("chave-acesso");
    c.Geral.Emitente.WSChaveAutoriz = QStringLiteral("chave-autoriz");
    c.Geral.Emitente.DadosEmitente.Telefone = QStringLiteral("6133334444");
    c.Arquivos.PathGer = QStringLiteral("C:\\Notas");
    c.Arquivos.TabServicosExt = true;
    origem.componente.SetCodigoMunicipio(5300108);

    // The writer lives only in this block, and the file is complete on disk before it is opened
    // again below.
    const QString arquivo = origem.pasta.filePath(QStringLiteral("nfse.ini"));
    {
        ArquivoIni ini(arquivo);
        origem.componente.GravarIni(ini);
        ASSERT_TRUE(ini.salvar());
    }
    // The raw text is searched instead of asking the INI reader, so a secret written under an
    // unexpected section or key would be found too.
    QFile bruto(arquivo);
    ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(bruto.readAll());
    for (const char* segredo : { "senha-secreta", "frase-secreta", "chave-acesso", "chave-autoriz" })
        EXPECT_FALSE(texto.contains(QLatin1String(segredo))) << segredo;

    ComponenteNFSeFixture destino;
    // Reading the municipality code back is enough to have a provider again; the caller does not
    // call SetCodigoMunicipio after LerIni.
    destino.componente.LerIni(ArquivoIni(arquivo));
    const TConfiguracoesNFSe& lida = destino.componente.Configuracoes();
    EXPECT_EQ(lida.Geral.CodigoMunicipio, 5300108);
    EXPECT_NE(destino.componente.Provider(), nullptr);
    EXPECT_EQ(lida.Geral.CNPJPrefeitura, c.Geral.CNPJPrefeitura);
    EXPECT_FALSE(lida.Geral.ConsultaAposCancelar);
    EXPECT_TRUE(lida.Geral.ConsultaLoteAposEnvio);
    EXPECT_EQ(lida.Geral.Emitente.RazSocial, c.Geral.Emitente.RazSocial);
    // The user name is kept while the password comes back empty, so whoever loads the settings has
    // to supply the credentials again.
    EXPECT_EQ(lida.Geral.Emitente.WSUser, QStringLiteral("usuario"));
    EXPECT_TRUE(lida.Geral.Emitente.WSSenha.isEmpty());
    EXPECT_EQ(lida.Geral.Emitente.DadosEmitente.Telefone, QStringLiteral("6133334444"));
    // The backslash must survive the round trip unchanged, without being taken as an escape by the
    // INI format.
    EXPECT_EQ(lida.Arquivos.PathGer, QStringLiteral("C:\\Notas"));
    EXPECT_TRUE(lida.Arquivos.TabServicosExt);
    // The option is stored among the file settings but used by the provider, so it must be passed
    // on to the provider created during the reading.
    EXPECT_TRUE(destino.componente.Provider()->GetConfigGeral().TabServicosExterna);
}

TEST(ComponenteNFSe, IdentificadorDoArquivoDaNota)
{
    ComponenteNFSeFixture f;
    f.componente.SetCodigoMunicipio(5300108);
    TNFSe nota;
    nota.DataEmissao = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    nota.Prestador.Identificacao.CpfCnpj = QStringLiteral("11.222.333/0001-81");
    nota.IdentificacaoRps.Numero = QStringLiteral("77");
    nota.IdentificacaoRps.Serie = QStringLiteral("A");
    struct Caso {
        QString numero;
        QString esperado;
    };
    // The first identifier splits as 53, 2403 (year and month of issue), 11222333000181 (the CNPJ
    // without its mask), 56 and 000000000001234, the number padded to 15 digits: 37 in all. An
    // empty number falls back to the RPS number, 77. A number with letters such as A12 does not
    // fall back: it becomes fifteen zeros, which keeps the length and the digits-only form.
    for (const Caso& caso : { Caso { QStringLiteral("1234"), QStringLiteral("5324031122233300018156000000000001234") },
             Caso { QString(), QStringLiteral("5324031122233300018156000000000000077") },
             Caso { QStringLiteral("A12"), QStringLiteral("5324031122233300018156000000000000000") } }) {
        nota.Numero = caso.numero;
        const QString id = f.componente.GetNumID(&nota);
        EXPECT_EQ(id.size(), 37) << caso.numero.toStdString();
        EXPECT_EQ(id, caso.esperado) << caso.numero.toStdString();
    }
    EXPECT_EQ(
        mensagemDe([&] { f.componente.GetNumID(nullptr); }), t("Não foi informado o objeto TNFSe para gerar a chave!"));
    // In the short form, with no NFS-e number, the identifier is the RPS number followed by the
    // series, with no padding: 77 and A give 77A.
    f.componente.Configuracoes().Arquivos.NomeLongoNFSe = false;
    nota.Numero.clear();
    EXPECT_EQ(f.componente.GetNumID(&nota), QStringLiteral("77A"));
    // A short identifier of letters never becomes a file name.
    TNotaFiscalNFSe& comLetras = f.componente.Notas().New();
    // Put into a path, this text would point outside the target folder. The refusal comes from
    // CalcularNomeArquivo, before there is a name to write to.
    comLetras.NFSe().IdentificacaoRps.Numero = QStringLiteral("../x");
    EXPECT_EQ(mensagemDe([&] { comLetras.CalcularNomeArquivo(); }), t("ID Inválido. Impossível Salvar XML"));
}

TEST(ComponenteNFSe, MotivoDoCancelamentoLimpo)
{
    struct Caso {
        QString motivo;
        QString enviado;
    };
    // A CR followed by LF is one line break and gives one semicolon; replacing the two characters
    // separately would give "A;;B". A lone CR or LF also gives one. Accented letters lose the
    // accent but keep their case, and a tab becomes a space.
    for (const Caso& caso : { Caso { QStringLiteral("A\r\nB"), QStringLiteral("A;B") },
             Caso { QStringLiteral("A\rB\nC"), QStringLiteral("A;B;C") },
             Caso { t("Serviço NÃO prestado"), QStringLiteral("Servico NAO prestado") },
             Caso { QStringLiteral("Duplicada\tnota"), QStringLiteral("Duplicada nota") } })
        EXPECT_EQ(LimparMotivoCancelamento(caso.motivo), caso.enviado) << caso.motivo.toStdString();
}

TEST(ComponenteNFSe, NotasOrdenadasParaABusca)
{
    ComponenteNFSeFixture f;
    TNotasFiscaisNFSe& notas = f.componente.Notas();
    // Searching an empty list gives null instead of failing.
    EXPECT_EQ(notas.FindByNFSe(QStringLiteral("1")), nullptr);
    // Added out of order on purpose. The NFS-e numbers become 910, 92 and 933, so each note can be
    // told apart by either number.
    for (const char* numero : { "10", "2", "33" }) {
        TNFSe& n = notas.New().NFSe();
        n.IdentificacaoRps.Numero = QLatin1String(numero);
        n.Numero = QStringLiteral("9") + QLatin1String(numero);
    }
    TNotaFiscal* achada = notas.FindByRps(QStringLiteral("2"));
    ASSERT_NE(achada, nullptr);
    EXPECT_EQ(achada->NFSe().IdentificacaoRps.Numero, QStringLiteral("2"));
    QStringList ordem;
    // The search by RPS sorts the list itself, so positions taken before it may name another note
    // afterwards. The order is by numeric value: as plain text, 10 would come before 2.
    for (int i = 0; i < notas.Count(); ++i)
        ordem << notas.Item(i).NFSe().IdentificacaoRps.Numero;
    EXPECT_EQ(ordem, QStringList({ QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("33") }));
    // The match is on the whole number: 3 is not found although 33 exists.
    EXPECT_EQ(notas.FindByRps(QStringLiteral("3")), nullptr);
    // The list was left in RPS order by the previous search; looking up by NFS-e number must still
    // find its note.
    ASSERT_NE(notas.FindByNFSe(QStringLiteral("933")), nullptr);
    EXPECT_EQ(notas.FindByNFSe(QStringLiteral("933"))->NFSe().IdentificacaoRps.Numero, QStringLiteral("33"));
}

TEST(ComponenteNFSe, PastasDosArquivos)
{
    ComponenteNFSeFixture f;
    TConfiguracoesNFSe& c = f.componente.Configuracoes();
    // Only the general folder is set, so the notes' folder is derived from it by adding
    // NFSe/Notas, and asking for the path also creates the directory.
    c.Arquivos.PathGer = f.pasta.filePath(QStringLiteral("X"));
    const QString notas = f.componente.GetPathNFSe(QString(), QString(), QDateTime());
    // The result may carry native separators or a trailing one. fromNativeSeparators converts
    // backslashes only on Windows, so the explicit replacement covers the other platforms before
    // the comparison.
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(notas).replace(QLatin1Char('\\'), QLatin1Char('/'))),
        f.pasta.filePath(QStringLiteral("X/NFSe/Notas")));
    EXPECT_TRUE(QDir(f.pasta.filePath(QStringLiteral("X/NFSe/Notas"))).exists());
    // A folder given for the RPS takes the place of the derived one and is returned as it is, with
    // no subfolders added.
    c.Arquivos.PathRPS = f.pasta.filePath(QStringLiteral("filial01"));
    EXPECT_EQ(f.componente.GetPathRPS(QString(), QString()), f.pasta.filePath(QStringLiteral("filial01")));
}

TEST(ComponenteNFSe, SemComponenteDeEmailNadaEEnviado)
{
    ComponenteNFSeFixture f;
    f.componente.SetCodigoMunicipio(5300108);
    TNotaFiscalNFSe& nota = f.componente.Notas().New();
    teste::PreencherNotaBrasilia(nota.NFSe(), QStringLiteral("5"));
    std::vector<int> estados;
    f.componente.OnStatusChange = [&](int s) { estados.push_back(s); };
    // The note's own sending and printing refuse before any status change, which the empty list
    // below confirms.
    EXPECT_EQ(mensagemDe(
                  [&] { nota.EnviarEmail(QStringLiteral("cliente@exemplo.test"), QStringLiteral("NFS-e"), {}, true); }),
        t("Componente DfxMail não associado"));
    EXPECT_EQ(mensagemDe([&] { nota.Imprimir(); }), t("Componente DANFSE não associado."));
    EXPECT_TRUE(estados.empty());
    // The component's own sending does change the status before it fails. It must still go back to
    // 0 when the exception leaves, or the caller would be stuck showing 7.
    EXPECT_EQ(mensagemDe([&] { f.componente.EnviarEmail(QStringLiteral("a@b.test"), QStringLiteral("x"), {}); }),
        t("Componente DfxMail não associado"));
    EXPECT_EQ(estados, std::vector<int>({ 7, 0 }));
}

// The component configured for Brasília against the municipality double: emission, the notes' files,
// consultation and cancellation by the key.
TEST(ComponenteNFSe, EmiteConsultaECancelaNaPrefeitura)
{
    const dfe::teste::CertificadosTeste& certificados = dfe::teste::CertificadosTeste::instancia();
    ::pellurix::teste::PrefeituraTeste prefeitura(certificados.arquivo(QStringLiteral("servidor.pem")),
        certificados.arquivo(QStringLiteral("servidor.key")), certificados.arquivo(QStringLiteral("ca.pem")));
    // The double supplies the services INI, so the component's requests go to the local peer
    // instead of a real municipality.
    ComponenteNFSeFixture f(prefeitura.servicosIni());
    TDfxNFSeX& componente = f.componente;
    teste::ConfigurarHttpsTeste(componente.SSL());
    componente.Configuracoes().Geral.Emitente.CNPJ = QLatin1String(dfe::teste::CertificadosTeste::kCnpj);
    componente.Configuracoes().Geral.Emitente.InscMun = QStringLiteral("0741234");
    // With both folders set outright, the files land directly in "filial", where the test can name
    // them in full.
    componente.Configuracoes().Arquivos.PathNFSe = f.pasta.filePath(QStringLiteral("filial"));
    componente.Configuracoes().Arquivos.PathRPS = f.pasta.filePath(QStringLiteral("filial"));
    componente.Configuracoes().Arquivos.Salvar = true;
    // Creates the provider, so the schema switch below has to come after it; the HTTPS setup and
    // the issuer's data are in place by now.
    componente.SetCodigoMunicipio(5300108);
    ASSERT_NE(componente.Provider(), nullptr);
    componente.Provider()->GetConfigSchemas().Validar = false; // the ABRASF schema is not shipped

    teste::PreencherNotaBrasilia(componente.Notas().New().NFSe(), QStringLiteral("5"));
    // Declared after the fixture, so it is destroyed while the component it is linked to still
    // exists.
    DANFSeGravadorNFSe danfse;
    danfse.setDfxNFSe(&componente);
    std::vector<int> estados;
    componente.OnStatusChange = [&](int s) { estados.push_back(s); };
    componente.Emitir(QStringLiteral("1"), meAutomatico, true);
    // The returned note is printed after the emission, with the provider and the environment told.
    EXPECT_EQ(danfse.impressas, QStringList { prefeitura.nfseDoRps(QStringLiteral("5")) });
    EXPECT_EQ(danfse.Provedor, proISSNet);
    EXPECT_EQ(danfse.Producao, snNao);
    // The size is asserted first because the next line reads the second to last entry. Only the
    // final two statuses are fixed, 6 and then 0; those before them are left free.
    ASSERT_GE(estados.size(), 2u);
    EXPECT_EQ(estados.at(estados.size() - 2), 6);
    EXPECT_EQ(estados.back(), 0);
    const TNFSeEmiteResponse& emissao = componente.WebService().Emite;
    ASSERT_TRUE(emissao.Sucesso()) << (emissao.Erros.isEmpty() ? std::string()
                                                               : emissao.Erros[0].Descricao.toStdString());
    TNotaFiscalNFSe& nota = componente.Notas().Item(0);
    // The double is asked which number it gave to RPS 5, so nothing here depends on how it numbers
    // the notes. The component must have copied that number into the note it already held.
    const QString numero = prefeitura.nfseDoRps(QStringLiteral("5"));
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(nota.NFSe().Numero, numero);
    EXPECT_TRUE(nota.Confirmada);
    const QString id = componente.GetNumID(&nota.NFSe());
    EXPECT_EQ(id.size(), 37);
    // The saved name is the 37-digit identifier plus "-nfse.xml". The identifier has to be
    // calculated after the emission, because the NFS-e number is part of it.
    EXPECT_TRUE(QFile::exists(f.pasta.filePath(QStringLiteral("filial/") + id + QStringLiteral("-nfse.xml"))))
        << nota.NomeArq.toStdString();

    // The saved file loads back as the note the screen prints.
    ComponenteNFSeFixture leitura(prefeitura.servicosIni());
    leitura.componente.SetCodigoMunicipio(5300108);
    ASSERT_TRUE(leitura.componente.Notas().LoadFromFile(nota.NomeArq, false));
    EXPECT_EQ(leitura.componente.Notas().Item(0).NFSe().Numero, numero);
    EXPECT_EQ(leitura.componente.Notas().Item(0).NomeArq, nota.NomeArq);

    componente.ConsultarNFSeporRps(QStringLiteral("5"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_TRUE(componente.WebService().ConsultaNFSeporRps.Sucesso());

    TInfCancelamento pedido;
    // Only the key is given, not the note number. The cancellation takes the number out of the
    // key, still padded: a note 123 would appear as 000000123.
    pedido.ChaveNFSe = QStringLiteral("530000000000000000000") + numero.rightJustified(9, QLatin1Char('0'))
        + QStringLiteral("00000000000000");
    pedido.CodigoCancelamento = QStringLiteral("2");
    pedido.MotivoCancelamento = t("Serviço\r\nnão prestado");
    componente.CancelarNFSe(pedido);
    const TNFSeCancelaNFSeResponse& cancelamento = componente.WebService().CancelaNFSe;
    // The request kept in the response shows what was derived and cleaned: the padded number, and
    // the reason with its line break as one semicolon and without accents. The double records the
    // cancellation under the unpadded number.
    EXPECT_EQ(cancelamento.InfCancelamento->NumeroNFSe, numero.rightJustified(9, QLatin1Char('0')));
    EXPECT_EQ(cancelamento.InfCancelamento->MotivoCancelamento, QStringLiteral("Servico;nao prestado"));
    EXPECT_TRUE(cancelamento.Sucesso());
    EXPECT_TRUE(prefeitura.cancelada(numero));
    EXPECT_EQ(componente.Status(), 0);
    // Compared with an empty list, instead of only testing for emptiness, so that a failure prints
    // the double's messages.
    EXPECT_EQ(prefeitura.erros(), QStringList());
}

TEST(ComponenteNFSe, ArquivoDoRpsCarregado)
{
    ComponenteNFSeFixture f;
    f.componente.SetCodigoMunicipio(5300108);
    TNotaFiscalNFSe& gerada = f.componente.Notas().New();
    teste::PreencherNotaBrasilia(gerada.NFSe(), QStringLiteral("12"));
    gerada.NFSe().DataEmissao = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    // The XML and the file name are kept in local texts because the note itself goes away when the
    // list is cleared.
    const QString xml = gerada.GerarXML();
    ASSERT_FALSE(xml.isEmpty());
    const QString arquivo = gerada.CalcularNomeArquivoCompleto(QString(), f.pasta.path());
    // The name ends with the RPS number padded to 15 digits, since there is no NFS-e number yet,
    // and with "-rps.xml" instead of "-nfse.xml".
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("56000000000000012-rps.xml"))) << arquivo.toStdString();
    QFile saida(plataforma::caminhoLocal(arquivo));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(xml.toUtf8());
    // Closed by hand: the QFile lives until the end of the test, and the load below needs the
    // whole content on disk.
    saida.close();

    f.componente.Notas().Clear();
    ASSERT_TRUE(f.componente.Notas().LoadFromFile(arquivo, false));
    TNotaFiscalNFSe& lida = f.componente.Notas().Item(0);
    // The loader tells an RPS from an issued note and fills only the RPS name and XML. The NFS-e
    // ones stay empty, so the note cannot be mistaken for an issued one.
    EXPECT_EQ(lida.NomeArqRps, arquivo);
    EXPECT_TRUE(lida.NomeArq.isEmpty());
    EXPECT_EQ(lida.NFSe().IdentificacaoRps.Numero, QStringLiteral("12"));
    EXPECT_FALSE(lida.XmlRps.isEmpty());
    EXPECT_TRUE(lida.XmlNfse().isEmpty());
}

} // namespace
} // namespace pellurix::dfe::nfse
