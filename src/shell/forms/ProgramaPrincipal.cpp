/*
 * Carries out the steps of the program's start and launches its companion programs. A step that
 * cannot go on either answers false or ends the process itself, so a caller has to heed the
 * answers and expect that some calls do not come back. The steps lean on shared state:
 * versaoPrograma() must be filled before the executable's copy is named after it, and
 * Prepara_Sessao_Logada sets the remote mode that Inicia_Gerenciador_Contingencia reads. Companion
 * programs are located by Programa_Externo, where an entry in ConfigIB.ini wins over the system
 * folder.
 */
#include "shell/forms/ProgramaPrincipal.h"

#include "platform/Caminhos.h"
#include "platform/Encerramento.h"
#include "platform/InstanciaUnica.h"
#include "platform/Lancador.h"
#include "platform/LinhaComando.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/ClienteFirebird.h"
#include "shared/forms/Espera.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/JanelasAcesso.h"
#include "shared/sistema/NovoDia.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shell/acessos/TabelaAcessos.h"
#include "shell/autorizacao/TecnicoSuporte.h"
#include "shell/forms/TF_Recon.h"
#include "shell/logon/forms/TF_Senha.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QWidget>

namespace pellurix {

namespace {
// Holds the one structure check for the whole process. Handing out a reference lets
// definirVerificacaoEstrutura replace it and Verifica_Configuracao_Estrutura call it; until one is
// set it is an empty function, which must be tested before the call.
std::function<bool()>& verificacaoEstrutura()
{
    static std::function<bool()> verificacao;
    return verificacao;
}

// A part the version lacks counts as "0", so a short version still gives a full text: "7" becomes
// "70.000.000".
QString parteVersao(const QStringList& partes, int i)
{
    return i < partes.size() ? partes[i].trimmed() : QStringLiteral("0");
}

// The switches of the reconnection window live under branch 1, whatever branch logs on; only "N" turns
// one off, so a missing row leaves it on.
bool interruptorLigado(const QString& chave)
{
    return MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"), chave, QStringLiteral("CONTEUDO"),
               Condicao(QStringLiteral(" AND FILIAL = 1 ")))
        != QLatin1String("N");
}

QString local(const QString& caminhoSistema)
{
    return plataforma::caminhoLocal(caminhoSistema);
}
} // namespace

QString Texto_Versao(const QString& versaoArquivo)
{
    const QStringList partes = versaoArquivo.split(QLatin1Char('.'));
    const auto tresDigitos = [](const QString& parte) { return parte.rightJustified(3, QLatin1Char('0')).left(3); };
    return parteVersao(partes, 0) + parteVersao(partes, 1) + QLatin1Char('.') + tresDigitos(parteVersao(partes, 2))
        + QLatin1Char('.') + tresDigitos(parteVersao(partes, 3));
}

// Run this before Copia_Executavel_Versao, which puts sVersaoSistema in the file name, and before
// the main window is built, which takes its caption from sTituloVersao.
void Define_Versao_Sistema(const QString& versaoArquivo)
{
    VersaoPrograma& versao = versaoPrograma();
    versao.sVersaoSistema = Texto_Versao(versaoArquivo);
    versao.sRegistroVersao = QStringLiteral("Pellurix");
    versao.sTituloVersao = versao.sRegistroVersao + QStringLiteral(" Liberação : ") + versao.sVersaoSistema;
}

bool Versao_Servidor_Firebird_Aceita(const QString& versao)
{
    // The engine's answer must match in full, so "2.1.6" or an empty answer is refused while
    // "3.0.10" passes.
    return versao == QLatin1String("2.1.7") || versao.startsWith(QLatin1Char('3'));
}

bool Versao_Cliente_Firebird_Aceita(const QString& versao)
{
    // The library's file version carries a build number, so its first five characters are
    // compared: "2.1.7.18553" is cut to "2.1.7" and accepted.
    return versao.left(5) == QLatin1String("2.1.7") || versao.startsWith(QLatin1Char('3'));
}

void Limpa_Arquivos_Inicio()
{
    const QString erroSped = local(sessao().sPastaSistema + QStringLiteral("Sped\\Erro_pellu.txt"));
    if (QFileInfo::exists(erroSped))
        QFile::remove(erroSped);
}

void Copia_Executavel_Versao()
{
    Copia_Executavel_Versao(plataforma::caminhoExecutavel());
}

void Copia_Executavel_Versao(const QString& executavel)
{
    const QFileInfo programa(executavel);
    const QString copia = programa.dir().filePath(
        QStringLiteral("Quorvane_OLD_Lib_") + versaoPrograma().sVersaoSistema + QStringLiteral(".OLD"));
    // An existing copy is left untouched, so later starts of the same version skip the work. The
    // result of the copy is not looked at: a folder that cannot be written does not stop the
    // start.
    if (!QFileInfo::exists(copia) && programa.exists())
        QFile::copy(executavel, copia);
}

namespace {
void avisoSegundaCopia()
{
    ExibeMsg(QStringLiteral("O sistema já está aberto, verifique!"), QStringLiteral("Atenção!"), MsgAviso);
}

// The database opened, but the user the settings name may not read it: no step of the start can go on, so none is
// offered.
bool semPermissao(const std::exception& erro)
{
    constexpr intptr_t kSemPrivilegio = 335544352; // isc_no_priv
    // The privilege error is looked for first by its code, when the exception carries Firebird
    // codes, and then by the server's wording, for errors that arrive as another type.
    if (const auto* fb = dynamic_cast<const firebird::ErroFirebird*>(&erro); fb && fb->tem(kSemPrivilegio))
        return true;
    return textoDoErro(erro).contains(QLatin1String("no permission for"), Qt::CaseInsensitive);
}

[[noreturn]] void encerrarSemPermissao(const std::exception& erro)
{
    // Passing false fetches the connection without opening it; just the user name is needed for
    // the message, and a new attempt to open would risk a second error here.
    const QString usuario = QSqlDatabase::database(QStringLiteral("SQLConnection1"), false).userName();
    ExibeMsg(QStringLiteral("O usuário ") + usuario
            + QStringLiteral(" do banco de dados, informado em ConfigIB.ini (User_Name), não tem permissão para ler "
                             "o banco de dados ")
            + Nome_Arquivo_Banco_Dados() + QStringLiteral(":|") + textoDoErro(erro)
            + QStringLiteral("||Informe em ConfigIB.ini um usuário com direitos sobre as tabelas do Pellurix, ou "
                             "conceda a ele esses direitos no servidor.|O Pellurix será fechado."),
        QStringLiteral("ERRO SQLconnection ao abrir sistema"), MsgErro);
    plataforma::encerrarPrograma(1);
}
} // namespace

// Works in stages: a silent connection, the causes that end the program at once, the reconnection
// window, the version checks and last the switches. The order matters, because the later stages
// query the database the earlier ones opened.
bool Inicia_Conexao_Sistema(TF_Recon& recon, const std::function<bool()>& outraCopia)
{
    bool conectou = false;
    try {
        // A blank "Database" entry selects "Database1" as the key to connect with.
        const QString chave = Le_ConfigIB(QStringLiteral("Database")).trimmed().isEmpty() ? QStringLiteral("Database1")
                                                                                          : QStringLiteral("Database");
        conectou = Conecta_Banco_Dados(chave, false);
    } catch (const std::exception&) {
        conectou = false; // the reconnection window takes over below
    }
    // Asked before the cause of the failure is examined, so a second start gets its own message
    // and exit code 0 and not a connection error. outraCopia may be an empty function, hence the
    // test before the call.
    if (!conectou && outraCopia && outraCopia()) {
        avisoSegundaCopia();
        plataforma::encerrarPrograma(0);
    }
    // Settings that name no database (or a file that is not one) are no lost connection: the
    // reconnection window would blame the network. The box names the file, the key and the cause.
    if (!conectou && F_DadosCad() && F_DadosCad()->ultimaFalha().daConfiguracao) {
        Exibe_Falha_Conexao(F_DadosCad()->ultimaFalha());
        plataforma::encerrarPrograma(1);
    }
    try {
        // The verifier keeps a reference to recon, so that window must live for as long as the
        // verifier can be called.
        definirVerificadorConexao([&recon] { return recon.verificaConexao(); });
        // Turned on by hand because the stored switch cannot be read before there is a connection;
        // the configured value replaces it at the end of this block.
        recon.testes.ping = true;
        if (!conectou)
            Verifica_Reconexao();

        QSqlQuery consulta = Executa_Select(
            QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') as version from rdb$database"));
        // No row gives an empty version, which the check below refuses just like a wrong one.
        const QString servidor = consulta.next() ? consulta.value(0).toString().trimmed() : QString();
        if (!Versao_Servidor_Firebird_Aceita(servidor)) {
            ExibeMsg(
                QStringLiteral("Da versão 2024.001.001 em diante, o Quorvane System precisa do Firebird 2.1.7.\r\n\r\n"
                               "Detectamos que a versão instalada não está correta (")
                    + servidor
                    + QStringLiteral(
                        ").|Favor providenciar com a instalação.\r\n\r\n"
                        "O instalador do Firebird 2.1.7 se encontra na pasta:\r\n"
                        "Quorvane\\Utilitarios\\FireBird_Instalador_SGBD\\ ||"
                        "Após instalação, teste abrindo o GERENCIADOR DE VENDAS dentro da tela de pedidos."),
                QStringLiteral("ATENÇÃO! Versão Firebird"), MsgAviso);
            plataforma::encerrarPrograma(1);
        }
        const QString cliente = plataforma::versaoClienteFirebird();
        if (!Versao_Cliente_Firebird_Aceita(cliente)) {
            ExibeMsg(QStringLiteral("Atenção! A dll de conexão com o banco de dados (fbclient.dll) está numa versão "
                                    "descontinuada ou inválida.||Versão encontrada: ")
                    + cliente
                    + QStringLiteral(
                        "|Versão correta...: 2.1.7.18553||"
                        "Caso o Firebird 2.1.7 ainda não tenha sido instalado, favor instalar.|"
                        "Procure a fbclient-2.1.7.18553_Win32.dll correta no diretório abaixo, faça uma "
                        "cópia dela, renomeie para fbclient.dll e substitua a fbclient.dll que se encontra "
                        "junto ao executável do sistema.||"
                        "Caminho/Arquivo:|Quorvane\\Utilitarios\\FireBird_Instalador_SGBD\\"
                        "fbclient-2.1.7.18553_Win32.dll"),
                QStringLiteral("Erro de Versão FBClient"), MsgAviso);
            plataforma::encerrarPrograma(1);
        }
        // Read after both version checks, when the database is known to answer. An error before
        // this point leaves the switches as they were.
        recon.testes.leitura = interruptorLigado(QStringLiteral("GERAL-RECON_LER_INI"));
        recon.testes.gravacao = interruptorLigado(QStringLiteral("GERAL-RECON_GRAVAR_ARQUIVO"));
        recon.testes.ping = interruptorLigado(QStringLiteral("GERAL-RECON_PING"));
    } catch (const std::exception& erro) {
        // Tested before the question below, since answering "continue" would be of no use to a
        // user who may not read the tables.
        if (semPermissao(erro))
            encerrarSemPermissao(erro);
        // Any other failure is left to the user: Yes goes on with the start, a different answer
        // ends the program with code 1.
        const int resposta = ExibeMsg(
            QStringLiteral("ERRO durante carga do sistema, provavelmente SQLconnection está tentando indevidamente se "
                           "conectar ao banco de dados logo no inicio da carga do sistema, com isto tentando abrir um "
                           "banco de dados de projeto e que não seja o que está definido em ConfigIB.ini | |")
                + textoDoErro(erro) + QStringLiteral("| |Deseja continuar assim mesmo ? "),
            QStringLiteral("ERRO SQLconnection ao abrir sistema"), MsgPergunta);
        if (resposta != RespSim)
            plataforma::encerrarPrograma(1);
    }
    // The sole return of the routine: the refusals above end the process and do not answer false.
    return true;
}

bool Verifica_Instancia_Unica(plataforma::InstanciaUnica& instancia)
{
    const QString multiplos = Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QStringLiteral("GERAL-PERMITE_MULTIPLO_SISTEMAS"), QStringLiteral("1"), false);
    // With "S" the lock is not even tried, so this copy does not hold it. Any other value, a
    // missing one included, requires the lock.
    if (multiplos == QLatin1String("S"))
        return true;
    if (instancia.adquirir())
        return true;
    avisoSegundaCopia();
    return false;
}

bool Backup_Obrigatorio()
{
    if (!Backup_Obrigatorio_Vencido())
        return true;
    const int resposta
        = ExibeMsg(QStringLiteral("Sr. Usuário, atenção!|É necessário realizar o Backup do seu Banco de "
                                  "Dados.||O sistema irá abrir a ferramenta de Backup.|Para continuar sem o "
                                  "BACKUP, o sistema solicitará a senha técnica.||Deseja continuar sem "
                                  "fazer o backup?"),
            QStringLiteral("BACKUP OBRIGATÓRIO"), MsgPergunta);
    // The technician's password is asked after a Yes and not otherwise. A No and a refused
    // password lead to the same place, the backup tool.
    if (resposta == RespSim
        && Autoriza_Acesso_Tecnico(QStringLiteral("ACESSAR O SISTEMA SEM FAZER O BACKUP OBRIGATÓRIO"))) {
        // Yesterday is stored as the day of the last backup: a start on the 10th records the 9th,
        // which lets this start through without counting today as backed up.
        ConfigGrava_Filial(QStringLiteral("DATA_ULTIMO_BACKUP"),
            plataforma::hoje().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("N"),
            QStringLiteral("1"));
        return true;
    }
    // The tool is started first because the next call ends this process. No return follows, so the
    // routine relies on encerrarPrograma not coming back.
    Executa_Programa_Externo(QStringLiteral("Backup.exe"));
    plataforma::encerrarPrograma(0);
}

bool Verifica_Configuracao_Estrutura()
{
    Mostra_TEFAguarde(QStringLiteral("Verificando se o sistema está configurado"));
    const bool vazia = Verifica_Config_Vazia();
    Fecha_TEFAguarde();
    // An empty configuration stops here, before the structure check is run.
    if (vazia)
        return false;
    // With no check installed the start goes on. The first call of verificacaoEstrutura() tests
    // for one, the second pair of parentheses runs it.
    const bool seguir = !verificacaoEstrutura() || verificacaoEstrutura()();
    Fecha_TEFAguarde();
    return seguir;
}

void definirVerificacaoEstrutura(std::function<bool()> verificacao)
{
    // Takes effect from the next Verifica_Configuracao_Estrutura on; storing an empty function
    // removes the check.
    verificacaoEstrutura() = std::move(verificacao);
}

// Follows the logon. A refused new day returns early, with the remote mode already set but the
// globals and the log switch not yet filled.
bool Prepara_Sessao_Logada()
{
    Sessao& s = sessao();
    const QString passaporte = Le_Config_Silencioso(
        QStringLiteral("TXT"), QStringLiteral("Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto"), false);
    // The mode is kept as a text, "OK" or empty, and other code compares it with "OK"; a different
    // text would read as a local installation.
    s.sInstalacaoRemota = Confere_Segredo_Instalacao(QString::fromLatin1(kChaveCodigoInstalacaoRemota), passaporte)
        ? QStringLiteral("OK")
        : QString();
    if (!Verifica_Novo_Dia())
        return false;
    Inicializa_Variaveis_Globais();
    opcoesTransacao().bSalvarLogsTransacoes
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("GERAL-SALVAR_LOGS_TRANSACOES"), false)
        == QLatin1String("S");
    return true;
}

// Leaves quietly unless contingency is switched on, this workstation is the one named and the
// manager is not yet running.
void Inicia_Gerenciador_Contingencia()
{
    if (Le_Config_Silencioso(
            QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA"), false)
        != QLatin1String("S"))
        return;
    const QString filial = QString::number(sessao().iCodigoFilial);
    // A branch set up before the key existed gets it with its default (no workstation manages the queue), once,
    // instead of the missing-key notice at every start.
    const QString maquina = QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA");
    if (!Existe_Chave_Config(maquina, filial))
        ConfigGrava(maquina, QString(), QString());
    // An exact comparison, case included: the configured name must be written just as
    // Nome_Computador gives it.
    if (Le_Config_Silencioso(QStringLiteral("TXT"), maquina, false) != Nome_Computador())
        return;
    QString nome = QStringLiteral("GerenciadorContingencia.exe");
    if (sessao().sInstalacaoRemota == QLatin1String("OK")) {
        // In remote mode a branch runs the manager under a name of its own, so the process check
        // can tell branches apart: branch 3 looks for "GerenciadorContingencia_3.exe".
        nome = QStringLiteral("GerenciadorContingencia_") + filial + QStringLiteral(".exe");
        if (Processo_Em_Execucao(nome))
            return;
        // This is the path Programa_Externo gives for the branch's name when ConfigIB.ini has no
        // entry for it, so the copy made here is the file started below. A copy already there is
        // kept.
        const QString copia = local(sessao().sPastaSistema + nome);
        if (!QFileInfo::exists(copia))
            QFile::copy(Programa_Externo(QStringLiteral("GerenciadorContingencia.exe")), copia);
    } else if (Processo_Em_Execucao(nome)) {
        return;
    }
    // A manager that is not installed is a line in the log: a box at every start would only be clicked away.
    QString erro;
    // The branch code goes along as the single argument, telling the manager which branch to
    // serve.
    if (!plataforma::iniciarPrograma(Programa_Externo(nome), { filial }, &erro))
        Grava_Log_Diversos(QStringLiteral("GERENCIADOR CONTINGENCIA"),
            QStringLiteral("Não foi possível iniciar o programa \"") + nome + QStringLiteral("\": ") + erro
                + QStringLiteral(" (ConfigIB.ini, seção [PROGRAMAS_EXTERNOS], chave ") + nome + QLatin1Char(')'));
}

QString Programa_Externo(const QString& nomeArquivo)
{
    // The key is the file name itself, extension included. A blank entry counts as none, and both
    // outcomes go through local().
    const QString configurado
        = Le_Valor_Ini(arquivoConfigIB(), QStringLiteral("PROGRAMAS_EXTERNOS"), nomeArquivo).trimmed();
    return configurado.isEmpty() ? local(sessao().sPastaSistema + nomeArquivo) : local(configurado);
}

// Unlike the contingency manager's start, which writes failures to the log, this one shows them in
// a box: it suits programs the user is waiting for.
bool Executa_Programa_Externo(const QString& nomeArquivo, const QStringList& parametros)
{
    QString erro;
    if (plataforma::iniciarPrograma(Programa_Externo(nomeArquivo), parametros, &erro))
        return true;
    ExibeMsg(QStringLiteral("Não foi possível iniciar o programa \"") + nomeArquivo + QStringLiteral("\".|") + erro
            + QStringLiteral("||O caminho do programa é definido em ConfigIB.ini, seção [PROGRAMAS_EXTERNOS], chave ")
            + nomeArquivo + QLatin1Char('.'),
        QStringLiteral("PROGRAMA EXTERNO"), MsgAviso);
    return false;
}

// Hands over two function pointers, so it has to run before the first logon or authorisation that
// needs them.
void Instala_Janelas_Acesso()
{
    definirJanelaLogon(&Mostra_Logon);
    definirDescricaoAcesso(&Descricao_Acesso);
}

} // namespace pellurix
