#include "platform/Caminhos.h"

#include "testsupport/AmbienteTeste.h"
#ifdef Q_OS_LINUX
#include "testsupport/AberturasNaPasta.h"

#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>
#include <thread>
#include <vector>

namespace pellurix {
namespace {

using plataforma::caminhoLocal;

class Caminhos : public AmbienteTeste { };

TEST_F(Caminhos, UnidadeSobARaizERelativoNaInstalacao)
{
    EXPECT_EQ(caminhoLocal(QStringLiteral("C:\\Pellu_ConfigLocal\\Config_Pellurix_MaqLocal.ini")),
        pasta(QStringLiteral("Windows/C/Pellu_ConfigLocal/Config_Pellurix_MaqLocal.ini")));
    EXPECT_EQ(caminhoLocal(QStringLiteral("d:\\x")), pasta(QStringLiteral("Windows/D/x")));
    EXPECT_EQ(caminhoLocal(QStringLiteral("Matriz\\Local_User_0001.ini")),
        pasta(QStringLiteral("Matriz/Local_User_0001.ini")));
    EXPECT_EQ(
        caminhoLocal(pasta() + QStringLiteral("LogPellu\\Diversos\\")), pasta(QStringLiteral("LogPellu/Diversos/")));
}

// The path a message shows is the file the program reaches, in the system's own separators: the installation's
// folder as the system gives it, followed by the parts the system's texts write the Windows way, is never shown half
// one way and half the other.
TEST_F(Caminhos, CaminhoExibidoComAsBarrasDoSistema)
{
    const QString nfse = pasta() + QStringLiteral("NFSe\\Log20\\XmlDestinatario_Filial01\\123-nfse.xml");
    const struct {
        QString texto;
        QString exibido;
    } casos[] {
        { nfse, pasta(QStringLiteral("NFSe/Log20/XmlDestinatario_Filial01/123-nfse.xml")) },
        { QStringLiteral("C:\\Pellu_ConfigLocal\\Config_Pellurix_MaqLocal.ini"),
            pasta(QStringLiteral("Windows/C/Pellu_ConfigLocal/Config_Pellurix_MaqLocal.ini")) },
        { QString(), QString() },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(plataforma::caminhoExibido(caso.texto), QDir::toNativeSeparators(caso.exibido))
            << qPrintable(caso.texto);
}

// A drive is a letter of A to Z and a colon, with or without a bar after it; anything else is a path of the
// installation.
TEST_F(Caminhos, UnidadeEhUmaLetraEDoisPontos)
{
    const struct {
        QString texto;
        QString local;
    } casos[] {
        { QStringLiteral("C:"), pasta(QStringLiteral("Windows/C")) },
        { QStringLiteral("z:Dados"), pasta(QStringLiteral("Windows/Z/Dados")) },
        { QStringLiteral("C:\\Dados"), pasta(QStringLiteral("Windows/C/Dados")) },
        { QStringLiteral("1:\\Dados"), pasta(QStringLiteral("1:/Dados")) },
        { QStringLiteral("\u00c9:\\Dados"), pasta(QStringLiteral("\u00c9:/Dados")) },
        { QStringLiteral("CD:\\Dados"), pasta(QStringLiteral("CD:/Dados")) },
        { QStringLiteral(":\\Dados"), pasta(QStringLiteral(":/Dados")) },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(caminhoLocal(caso.texto), caso.local) << qPrintable(caso.texto);
}

TEST_F(Caminhos, DuasGrafiasSaoUmaSoPasta)
{
    ASSERT_TRUE(plataforma::criarPastas(QStringLiteral("LogPellu\\Diversos")));
    ASSERT_TRUE(plataforma::criarPastas(pasta() + QStringLiteral("LOGPELLU\\DIVERSOS\\Ano2024_Mes03_Dia07")));
    QFile arquivo(caminhoLocal(QStringLiteral("logpellu\\diversos\\ano2024_mes03_dia07\\Local_User_0001.ini")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList { QStringLiteral("LogPellu") });
    EXPECT_EQ(QDir(pasta(QStringLiteral("LogPellu"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("Diversos") });
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("LogPellu/Diversos/Ano2024_Mes03_Dia07/Local_User_0001.ini"))))
        << "new levels keep their spelling, existing ones are matched";
    EXPECT_EQ(caminhoLocal(QStringLiteral("LOGPELLU\\DIVERSOS\\ANO2024_MES03_DIA07\\LOCAL_USER_0001.INI")),
        pasta(QStringLiteral("LogPellu/Diversos/Ano2024_Mes03_Dia07/Local_User_0001.ini")));
}

// A folder once found is kept; renamed to another spelling or removed, the path is resolved again.
TEST_F(Caminhos, PastaAchadaSeguidaQuandoMudaOuSome)
{
    const QString texto = QStringLiteral("LOGPELLU\\DIVERSOS\\x.txt");
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("LogPellu/Diversos"))));
    EXPECT_EQ(caminhoLocal(texto), pasta(QStringLiteral("LogPellu/Diversos/x.txt")));
    ASSERT_TRUE(QDir().rename(pasta(QStringLiteral("LogPellu/Diversos")), pasta(QStringLiteral("LogPellu/diversos"))));
    EXPECT_EQ(caminhoLocal(texto), pasta(QStringLiteral("LogPellu/diversos/x.txt")));
    QFile arquivo(pasta(QStringLiteral("LogPellu/diversos/X.TXT")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_EQ(caminhoLocal(texto), pasta(QStringLiteral("LogPellu/diversos/X.TXT")));
    ASSERT_TRUE(QDir(pasta(QStringLiteral("LogPellu"))).removeRecursively());
    EXPECT_EQ(caminhoLocal(texto), pasta(QStringLiteral("LOGPELLU/DIVERSOS/x.txt")));
    ASSERT_TRUE(plataforma::criarPastas(QStringLiteral("LogPellu\\Diversos")));
    EXPECT_EQ(caminhoLocal(texto), pasta(QStringLiteral("LogPellu/Diversos/x.txt")));
}

#ifdef Q_OS_LINUX
// A file asked for at every order and never there (a switch file) is looked for in its folder's listing; the
// folder is read once while it stays as it was, and again as soon as an entry is made, renamed or removed in it.
TEST_F(Caminhos, NomeAusenteNaoLeAPastaDeNovo)
{
    const QString dados = pasta(QStringLiteral("Dados"));
    ASSERT_TRUE(QDir().mkpath(dados));
    const auto envelhecer = [&] {
        const timespec uma_hora_atras[2] = { { time(nullptr) - 3600, 0 }, { time(nullptr) - 3600, 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(dados).constData(), uma_hora_atras, 0), 0);
    };
    envelhecer();
    const QString texto = QStringLiteral("Dados\\GRAVA_SCRIPT.SIM");
    teste::AberturasNaPasta aberturas(dados);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(caminhoLocal(texto), dados + QStringLiteral("/GRAVA_SCRIPT.SIM"));
        aberturas.contar();
    }
    EXPECT_LE(aberturas.contar(), 1) << "20 looks for a missing name";

    struct Caso {
        const char* mudanca;
        std::function<bool()> fazer;
        const char* achado;
    };
    const std::vector<Caso> casos = {
        { "made in another spelling",
            [&] { return QFile(dados + QStringLiteral("/grava_script.sim")).open(QIODevice::WriteOnly); },
            "grava_script.sim" },
        { "renamed",
            [&] {
                return QFile::rename(
                    dados + QStringLiteral("/grava_script.sim"), dados + QStringLiteral("/Grava_Script.Sim"));
            },
            "Grava_Script.Sim" },
        { "removed", [&] { return QFile::remove(dados + QStringLiteral("/Grava_Script.Sim")); }, "GRAVA_SCRIPT.SIM" },
    };
    for (const Caso& caso : casos) {
        // An old folder whose listing is kept, as when the program has run for a while; then the change.
        envelhecer();
        caminhoLocal(texto);
        ASSERT_TRUE(caso.fazer()) << caso.mudanca;
        EXPECT_EQ(caminhoLocal(texto), dados + QLatin1Char('/') + QLatin1String(caso.achado)) << caso.mudanca;
    }

    // Changed a moment ago, the folder is read at each look: a change in the same tick of the file system's clock
    // would not move its time.
    ASSERT_TRUE(QFile(dados + QStringLiteral("/outro.txt")).open(QIODevice::WriteOnly));
    const int antes = aberturas.contar();
    for (int i = 0; i < 3; ++i) {
        caminhoLocal(texto);
        aberturas.contar();
    }
    EXPECT_EQ(aberturas.contar() - antes, 3);
}
#endif

// The free name is the one a test of each name through caminhoLocal finds: a name taken in another spelling is
// taken, a gap is free, a link to nothing is free, a missing folder has every name free.
TEST_F(Caminhos, PrimeiroNomeLivreComoOTesteDeCadaNome)
{
    const auto nome
        = [](int n) { return n < 2 ? QStringLiteral("1-env-lot.xml") : QStringLiteral("1_%1-env-lot.xml").arg(n); };
    const auto porNome = [&](const QString& pastaTexto) {
        int n = 1;
        while (QFileInfo::exists(caminhoLocal(pastaTexto + nome(n))))
            ++n;
        return nome(n);
    };
    const auto criar = [&](const QString& arquivo) {
        QFile f(pasta(QStringLiteral("Docs/") + arquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(arquivo);
    };
    struct Caso {
        const char* descricao;
        QStringList arquivos; // added to the folder before the case
        QString livre;
    };
    const QList<Caso> casos {
        { "empty folder", {}, QStringLiteral("1-env-lot.xml") },
        { "the first three taken", { nome(1), nome(2), nome(3) }, QStringLiteral("1_4-env-lot.xml") },
        { "the next in another spelling", { QStringLiteral("1_4-ENV-LOT.XML") }, QStringLiteral("1_5-env-lot.xml") },
        { "other names beside them", { QStringLiteral("1_5-pro-lot.xml"), QStringLiteral("1_50-env-lot.xml") },
            QStringLiteral("1_5-env-lot.xml") },
    };
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Docs"))));
    for (const QString& texto : { pasta(QStringLiteral("DOCS\\")), QStringLiteral("docs/") }) {
        for (const Caso& caso : casos) {
            for (const QString& arquivo : caso.arquivos)
                criar(arquivo);
            EXPECT_EQ(plataforma::primeiroNomeLivre(texto, nome), caso.livre) << caso.descricao;
            EXPECT_EQ(plataforma::primeiroNomeLivre(texto, nome), porNome(texto)) << caso.descricao;
        }
        ASSERT_TRUE(QDir(pasta(QStringLiteral("Docs"))).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Docs"))));
    }
    criar(nome(1));
    ASSERT_TRUE(QFile::link(pasta(QStringLiteral("Docs/nada")), pasta(QStringLiteral("Docs/")) + nome(2)));
    EXPECT_EQ(plataforma::primeiroNomeLivre(QStringLiteral("Docs\\"), nome), nome(2)) << "a link to nothing";
    EXPECT_EQ(porNome(QStringLiteral("Docs\\")), nome(2));
    ASSERT_TRUE(QFile::remove(pasta(QStringLiteral("Docs/")) + nome(2)));
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Docs/")) + nome(2)));
    ASSERT_TRUE(QFile::link(pasta(QStringLiteral("Docs/")) + nome(1), pasta(QStringLiteral("Docs/")) + nome(3)));
    EXPECT_EQ(plataforma::primeiroNomeLivre(QStringLiteral("Docs\\"), nome), nome(4))
        << "a folder and a link to a file take their names";
    EXPECT_EQ(porNome(QStringLiteral("Docs\\")), nome(4));
    EXPECT_EQ(plataforma::primeiroNomeLivre(QStringLiteral("Sem\\Pasta\\"), nome), nome(1));
    EXPECT_EQ(plataforma::primeiroNomeLivre(QStringLiteral("Docs"), nome), porNome(QStringLiteral("Docs")))
        << "without the final bar the name continues the folder's last level";
}

// Names outside ASCII are compared as texts: one that folds to the name takes it, one that only looks like it does
// not.
TEST_F(Caminhos, PrimeiroNomeLivreComNomesForaDoAscii)
{
    const auto nome = [](int n) { return QStringLiteral("pedidos_%1.txt").arg(n); };
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Docs"))));
    for (const QString& arquivo : { QStringLiteral("PEDIDOS_1.TXT"), QStringLiteral("pedido\u017f_2.txt"),
             QStringLiteral("p\u00e9didos_3.txt"), QStringLiteral("pedidos_3.txt\u00e9") })
        ASSERT_TRUE(QFile(pasta(QStringLiteral("Docs/")) + arquivo).open(QIODevice::WriteOnly)) << qPrintable(arquivo);
    int n = 1;
    while (QFileInfo::exists(caminhoLocal(QStringLiteral("Docs\\") + nome(n))))
        ++n;
    EXPECT_EQ(nome(n), nome(3)) << "the long s folds to s";
    EXPECT_EQ(plataforma::primeiroNomeLivre(QStringLiteral("Docs\\"), nome), nome(3));
}

// Workstations saving at the same moment into one folder each get a name of their own (two that found the same free
// name used to write into one file), and the name is taken before its content is written.
TEST_F(Caminhos, NomeReservadoNaoEhDadoDuasVezes)
{
    const auto nome
        = [](int n) { return n < 2 ? QStringLiteral("1-env-lot.xml") : QStringLiteral("1_%1-env-lot.xml").arg(n); };
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Docs"))));
    const QString texto = QStringLiteral("DOCS\\");
    EXPECT_EQ(plataforma::reservarNomeLivre(texto, nome), nome(1));
    EXPECT_TRUE(QFileInfo::exists(pasta(QStringLiteral("Docs/")) + nome(1)));
    EXPECT_EQ(plataforma::reservarNomeLivre(texto, nome), nome(2)) << "taken before anything was written in it";

    constexpr int kEstacoes = 6;
    constexpr int kArquivos = 40;
    std::vector<QStringList> nomes(kEstacoes);
    {
        std::vector<std::jthread> estacoes;
        for (int e = 0; e < kEstacoes; ++e)
            estacoes.emplace_back([&, e] {
                for (int i = 0; i < kArquivos; ++i)
                    nomes[size_t(e)] << plataforma::reservarNomeLivre(texto, nome);
            });
    }
    QSet<QString> todos;
    for (const QStringList& daEstacao : nomes) {
        for (const QString& n : daEstacao) {
            EXPECT_FALSE(todos.contains(n)) << qPrintable(n) << " given twice";
            todos.insert(n);
        }
    }
    EXPECT_EQ(todos.size(), kEstacoes * kArquivos);
    EXPECT_EQ(QDir(pasta(QStringLiteral("Docs"))).entryList(QDir::Files).size(), kEstacoes * kArquivos + 2);
}

TEST_F(Caminhos, CriarPastaFazUmNivelSo)
{
    EXPECT_TRUE(plataforma::criarPasta(QStringLiteral("C:\\Pellu_ConfigLocal"))) << "the drive always exists";
    EXPECT_TRUE(QDir(pasta(QStringLiteral("Windows/C/Pellu_ConfigLocal"))).exists());
    EXPECT_TRUE(plataforma::criarPasta(QStringLiteral("c:\\PELLU_CONFIGLOCAL")))
        << "already there, in another spelling";
    EXPECT_FALSE(plataforma::criarPasta(QStringLiteral("Nivel1\\Nivel2")));
    EXPECT_FALSE(QDir(pasta(QStringLiteral("Nivel1"))).exists());
}

} // namespace
} // namespace pellurix
