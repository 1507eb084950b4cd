/*
 * Gives each test an isolated program: a temporary installation folder, scripted messages and
 * look-ups, a fresh session and, for BancoTeste, its own copy of the template database. The
 * replaced parts are process-wide, so SetUp installs them and TearDown puts them back, checking
 * first for messages and look-ups nobody had prepared an answer for. BancoTeste builds on that
 * order: the base comes up first, then the data object, the copy and the connection, and it goes
 * down in reverse. The remaining helpers write rows, passwords and settings directly.
 */
#include "testsupport/AmbienteTeste.h"

#include "platform/Caminhos.h"
#include "platform/Encerramento.h"
#include "platform/Internet.h"
#include "platform/LinhaComando.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/seguranca/Senhas.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>

namespace pellurix {

namespace {
// A static inside the function is created at its first use, so an extension can be registered from
// another file's static initializer whatever the initialization order. There is one slot:
// registering again replaces the previous extension.
ExtensaoAmbiente& extensao()
{
    static ExtensaoAmbiente atual;
    return atual;
}
} // namespace

void definirExtensaoAmbiente(ExtensaoAmbiente nova)
{
    extensao() = std::move(nova);
}

QString bancoModelo()
{
    // An unset variable and an empty one are treated alike: both fall back to the path compiled in
    // by the build.
    const QString definido = qEnvironmentVariable("PELLURIX_DB_TEMPLATE");
    return definido.isEmpty() ? QStringLiteral(PELLURIX_DB_TEMPLATE_PADRAO) : definido;
}

void AmbienteTeste::SetUp()
{
    ASSERT_TRUE(m_pasta.isValid());
    plataforma::definirPastaInstalacao(m_pasta.path());
    plataforma::definirRaizWindows(m_pasta.path() + QStringLiteral("/Windows"));
    plataforma::fixarRelogio({});
    // Ending the program would end the whole test run. Throwing instead stops the routine at the
    // same point and lets the test catch ProgramaEncerrado and check its code.
    plataforma::definirEncerramento([](int codigo) { throw ProgramaEncerrado { codigo }; });
    reiniciarSessao();
    // The same hashing code with a low count: the stored hashes and tags carry it.
    definirIteracoesHashSenha(kIteracoesTeste);
    // The raw pointer is taken before the move because ownership goes to the message seam. It
    // stays valid only while that presenter is installed, which is why trocarMensagens updates
    // both together.
    auto mensagens = std::make_unique<MensagensRoteirizadas>();
    m_mensagens = mensagens.get();
    definirApresentadorMensagens(std::move(mensagens));
    if (extensao().preparar)
        extensao().preparar();
    auto consultas = std::make_unique<ConsultasRoteirizadas>();
    m_consultas = consultas.get();
    definirApresentadorConsultas(std::move(consultas));
}

void AmbienteTeste::TearDown()
{
    // Seams a test may have replaced go back to the program's own.
    plataforma::limparParametrosPrograma();
    plataforma::definirCaminhoExecutavel({});
    plataforma::definirSondaInternet(nullptr);
    definirAvisoAguarde({}, {});
    // Must run before the presenter is replaced, since that gives up the object m_mensagens points
    // to. The same order holds for the look-ups below.
    for (const QString& texto : m_mensagens->inesperadas())
        ADD_FAILURE() << "mensagem sem resposta preparada: " << texto.toStdString();
    definirApresentadorMensagens(nullptr);
    m_mensagens = nullptr;
    // The pointer is still null when SetUp stopped before reaching the look-ups.
    if (m_consultas) {
        for (const QString& formulario : m_consultas->inesperadas())
            ADD_FAILURE() << "consulta sem resposta preparada: " << formulario.toStdString();
    }
    if (extensao().encerrar)
        extensao().encerrar();
    definirApresentadorConsultas(nullptr);
    m_consultas = nullptr;
    plataforma::definirEncerramento(nullptr);
    plataforma::definirPastaInstalacao({});
    plataforma::definirRaizWindows({});
    plataforma::fixarRelogio({});
    definirIteracoesHashSenha(0);
    reiniciarSessao();
}

QString AmbienteTeste::pasta(const QString& relativo) const
{
    // With no argument the result ends in a slash, so a file name can be appended to it directly.
    // The path is only composed; nothing is created or checked.
    return relativo.isEmpty() ? m_pasta.path() + QLatin1Char('/') : m_pasta.path() + QLatin1Char('/') + relativo;
}

// Defined here and not in the header because the unique_ptr member needs the complete TF_DadosCad
// to destroy it, and the header only declares that class.
BancoTeste::BancoTeste() = default;
BancoTeste::~BancoTeste() = default;

void BancoTeste::executarSql(std::initializer_list<const char*> comandos)
{
    QSqlQuery q(banco());
    for (const char* sql : comandos)
        ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql << ": " << q.lastError().text().toStdString();
}

void BancoTeste::documentosAnterioresAoRazao()
{
    const auto& passos = Passos_Atualizacao();
    // The step is found by the end of its file name, so a change in the number in front of it does
    // not matter; renaming the rest makes the assertion below fail.
    const auto abertura = std::find_if(passos.cbegin(), passos.cend(),
        [](const PassoAtualizacao& p) { return p.arquivo.endsWith(QLatin1String("_abertura_do_razao_do_estoque.sql")); });
    ASSERT_NE(abertura, passos.cend());
    executarSql({ "delete from MOV_ESTOQUE" });
    {
        // Sets the recorded version to one below the step's, so the step counts as pending: for a
        // step of version 12, CONFIG would hold 11. The inner block ends the query before the
        // upgrade starts.
        QSqlQuery q(banco());
        ASSERT_TRUE(q.exec(QStringLiteral("update CONFIG set CONTEUDO = '%1' where SECAO_CAMPO = '%2' and FILIAL = 1")
                               .arg(abertura->versao - 1)
                               .arg(QLatin1String(kChaveVersaoEstrutura))));
    }
    // Only this step is handed over, so later ones are not run a second time on a structure that
    // already has them.
    const ResultadoAtualizacao r = Atualiza_Estrutura({ *abertura });
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.erro.toStdString();
    // The upgrade happened now by the test's clock, whatever the machine's.
    {
        UnidadeDeTrabalho unidade;
        RodaSqlGenerico(QStringLiteral("update MOV_ESTOQUE_INICIO set MOMENTO = ?"), unidade, { plataforma::agora() });
        // Just the opening rows are restamped. With the ledger's start set to the same clock, a
        // test that fixed its date gets both on that day.
        RodaSqlGenerico(QStringLiteral("update MOV_ESTOQUE set MOMENTO = ? where TIPO_DOC = 'ABE'"), unidade,
            { plataforma::agora() });
        unidade.commit();
    }
    // Running one step leaves the recorded version at that step. The structure itself is current,
    // so the number is simply raised again to what the program expects.
    if (r.versaoBanco < Versao_Estrutura_Programa()) {
        QSqlQuery q(banco());
        ASSERT_TRUE(q.exec(QStringLiteral("update CONFIG set CONTEUDO = '%1' where SECAO_CAMPO = '%2' and FILIAL = 1")
                               .arg(Versao_Estrutura_Programa())
                               .arg(QLatin1String(kChaveVersaoEstrutura))));
    }
}

void BancoTeste::movimentoNoRazao(const QString& tipoDoc, qint64 chave, int linha, const QString& produto, int filial,
    const QString& qtde, const QString& motivo)
{
    // The quantity goes into both QTDE and QTDE_ESTOQUE, so this fits only products that move
    // their own stock, one unit for one. The moment comes from the program's clock, which means a
    // test must fix its date before calling. The product's stock column is not touched.
    UnidadeDeTrabalho unidade;
    RodaSqlGenerico(QStringLiteral("insert into MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, "
                                   "QTDE_ESTOQUE, MOMENTO, MOTIVO) values (?, ?, ?, 'PRODUTOS', ?, ?, ?, ?, ?, ?)"),
        unidade,
        { tipoDoc, chave, linha, produto, filial, QVariant::fromValue(Decimal::fromString(qtde)),
            QVariant::fromValue(Decimal::fromString(qtde)), plataforma::agora(), motivo });
    unidade.commit();
}

void BancoTeste::definirSenhas(std::initializer_list<std::pair<int, const char*>> senhas)
{
    UnidadeDeTrabalho unidade;
    // Uses the program's own routine, so the hashes are stored as a real password change would
    // store them, with the iteration count SetUp chose. The single commit follows the last user.
    for (const auto& [codigo, senha] : senhas)
        Grava_Senha_Usuario(codigo, QString::fromLatin1(senha), unidade);
    unidade.commit();
}

QString BancoTeste::caminhoBanco() const
{
    return pasta(QStringLiteral("PELLURIX.FDB"));
}

void BancoTeste::escreverConfigIB(const QStringList& linhas)
{
    // Truncate discards what was there, so each call must pass all the lines the section needs.
    // The file is opened without text translation and CR LF is written explicitly. The stream is
    // declared after the file and so destroyed first, flushing its buffer while the file is still
    // open.
    QFile arquivo(pasta(QStringLiteral("ConfigIB.ini")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream saida(&arquivo);
    saida << "[ibConnection]\r\n";
    for (const QString& linha : linhas)
        saida << linha << "\r\n";
}

void BancoTeste::SetUp()
{
    AmbienteTeste::SetUp();
    m_dados = std::make_unique<TF_DadosCad>();
    if (comBancoLocal())
        abrirCopiaDoModelo();
    // The session is filled in last because the base SetUp resets it; set earlier, branch and user
    // would be lost.
    Sessao& s = sessao();
    s.iCodigoFilial = 1;
    s.iCodigoUsuario = 1;
}

void BancoTeste::abrirCopiaDoModelo()
{
    const QString modelo = bancoModelo();
    ASSERT_FALSE(modelo.isEmpty()) << "PELLURIX_DB_TEMPLATE não definido";
    ASSERT_TRUE(QFile::copy(modelo, caminhoBanco())) << modelo.toStdString();
    // QFile::copy also copies the permissions, so a read-only template would give a copy the
    // database could not write to.
    QFile::setPermissions(caminhoBanco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The hook comes before the connection, while the file is not yet in use, so a fixture can
    // still change it.
    prepararCopia(caminhoBanco());
    // The settings must be on disk before connecting, because the connection is asked for by the
    // name of the Database entry and not by a path.
    escreverConfigIB({ QStringLiteral("Database=") + caminhoBanco(), QStringLiteral("User_Name=SYSDBA") });
    ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
}

void BancoTeste::TearDown()
{
    // Released first, while the folder with its database and the replaced platform parts are still
    // there.
    m_dados.reset();
    AmbienteTeste::TearDown();
}

} // namespace pellurix
