/*
 * Finds, opens and fills the per-user settings file and copies its keys into the session's
 * ConfigLocalMaq. Define_Ini_Local puts the path in the session and Caminho_Ini_Local hands it to
 * the rest; both loading the settings and storing the last branch go through Abre_Ini_Local. Edits
 * to an ArquivoIni stay in memory until salvar() is called. The sharing switch is read from a
 * different file, in the program folder itself.
 */
#include "shared/ini/IniLocal.h"

#include "platform/Caminhos.h"
#include "platform/Sistema.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/sistema/RotinasSistema.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace pellurix {

namespace {
const QString kImpFiscal = QStringLiteral("Imp_Fiscal");

struct Padrao {
    const char* secao;
    const char* chave;
    const char* valor;
};

// Written, in this order, into a new local INI.
const Padrao kPadroes[] = {
    { "Imp_Fiscal", "Imp_Fiscal-ECFTEF", "N" },
    { "Imp_Fiscal", "Imp_Fiscal-Porta_Leitor", " " },
    { "Imp_Fiscal", "Imp_Fiscal-Tipo_Leitor", "0" },
    { "Imp_Fiscal", "Imp_Fiscal-Foco_Leitor", "0" },
    { "Imp_Fiscal", "Imp_Fiscal-Impressora", "0" },
    { "Imp_Fiscal", "Imp_Fiscal-Porta", "0" },
    { "Imp_Fiscal", "Imp_Fiscal-Termica", "0" },
    { "Imp_Fiscal", "Checar_Papel_ECF", "N" },
    { "BACKUP", "Servidor", "" },
    { "VisualInterface", "EvXPStyle", "S" },
    { "VisualInterface", "Usar_PapelDeParede", "S" },
    { "VisualInterface", "Mostrar_ImagemMenu", "S" },
    { "Interface", "Interface-UltimaFilialLogada", "1" },
    { "FilialEcf", "Filial", "1" },
};

// Cuts at the last separator of either kind and drops it: "C:\P\Matriz\a.ini" gives "C:\P\Matriz".
// A bare file name gives an empty folder.
QString pastaDe(const QString& arquivo)
{
    const int barra = std::max(arquivo.lastIndexOf(QLatin1Char('\\')), arquivo.lastIndexOf(QLatin1Char('/')));
    return barra < 0 ? QString() : arquivo.left(barra);
}

// A key that is missing, blank, not a number or too large for an int reads as 0; " 3 " reads as 3.
int inteiro(const ArquivoIni& ini, const QString& secao, const QString& chave)
{
    bool ok = false;
    const int valor = ini.valor(secao, chave, QString()).trimmed().toInt(&ok);
    return ok ? valor : 0;
}

// Closing in the destructor takes the waiting notice down on each way out of the function, an
// exception included.
struct FechaAviso {
    ~FechaAviso() { fecharAvisoAguarde(); }
};
} // namespace

void Define_Ini_Local(int codigoUsuario)
{
    Sessao& s = sessao();
    // The code is padded to four digits: user 7 gets "Local_User_0007.ini", while 12345 keeps its
    // five.
    s.sNomeArquivoIniLocal = QStringLiteral("Local_User_%1.ini").arg(codigoUsuario, 4, 10, QLatin1Char('0'));
    s.sCaminhoIniLocal = plataforma::pastaInstalacao() + QStringLiteral("Matriz\\") + s.sNomeArquivoIniLocal;
}

QString Caminho_Ini_Local()
{
    const Sessao& s = sessao();
    if (!s.sCaminhoIniLocal.isEmpty())
        return s.sCaminhoIniLocal;
    // The path built here is not kept in the session, so it follows iCodigoUsuario until
    // Define_Ini_Local has run. Both must build the name alike, or the same user would end up with
    // two files.
    return plataforma::pastaInstalacao() + QStringLiteral("Matriz\\")
        + QStringLiteral("Local_User_%1.ini").arg(s.iCodigoUsuario, 4, 10, QLatin1Char('0'));
}

bool Abre_Ini_Local(std::unique_ptr<ArquivoIni>& ini)
{
    // Emptied first, so the caller holds no INI from an earlier call whenever the answer is false.
    ini.reset();
    const QString caminho = Caminho_Ini_Local();
    const QString pasta = pastaDe(caminho);
    // Milliseconds between looks at the folder; a setting of zero or less becomes 10. The wait
    // blocks the calling thread and also follows the fifth miss, so at 10 a folder that never
    // appears costs at least 50 ms.
    const int pausa
        = sessao().ConfigLocalMaq.iTempoTefMsVendaMySQL > 0 ? sessao().ConfigLocalMaq.iTempoTefMsVendaMySQL : 10;
    bool existe = false;
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        existe = QFileInfo(plataforma::caminhoLocal(pasta)).isDir();
        if (existe)
            break;
        QThread::msleep(pausa);
    }
    // The folder alone decides this branch. A file missing from an existing folder still opens, as
    // an empty INI, and its keys then read as the callers' defaults.
    if (existe) {
        auto aberto = std::make_unique<ArquivoIni>(caminho);
        // Tested before ownership passes to the caller, who therefore never receives an INI whose
        // content could not be read.
        if (!aberto->erro().isEmpty()) {
            ExibeMsg(aberto->erro() + QStringLiteral("|Nao foi possível abrir o arquivo: |(")
                    + plataforma::caminhoExibido(caminho) + QStringLiteral(") configuraçao local."),
                QStringLiteral("CONFIGURAÇAO DO TERMINAL"), MsgErro);
            return false;
        }
        ini = std::move(aberto);
        return true;
    }
    // The file made here does not turn this call into a success: ini stays null, and a later call
    // can open the file once the folder is seen.
    plataforma::criarPastas(pasta);
    ArquivoIni novo(caminho);
    novo.gravar(QStringLiteral("FilialEcf"), QStringLiteral("Filial"), QStringLiteral("1"));
    novo.salvar();
    ExibeMsg(QStringLiteral("Nao foi possível acessar o diretório: |") + plataforma::caminhoExibido(pasta)
            + QLatin1Char('|')
            + (Parametro_Linux() ? QStringLiteral("Consulte o seu Administrador Linux!|") : QString())
            + QStringLiteral(
                "O sistema ira funcionar corretamente, acesse|Ferramentas -> Configurar Sistema, vá na aba|"
                "Configuraçoes Locais e vá no box ECF, redefina|as configuraçoes e clique em gravar!"),
        QStringLiteral("DIRETÓRIO LOCAL"), MsgErro);
    return false;
}

bool Carrega_Config_Local()
{
    FechaAviso fecha;
    const QString caminho = Caminho_Ini_Local();
    if (!QFileInfo::exists(plataforma::caminhoLocal(caminho))) {
        mostrarAvisoAguarde(QStringLiteral("Criando configuraçoes locais LocaLIniFile pela primeira vez"));
        // The defaults are gathered in memory and written by a single salvar(), in table order.
        ArquivoIni novo(caminho);
        for (const Padrao& p : kPadroes)
            novo.gravar(QString::fromLatin1(p.secao), QString::fromLatin1(p.chave), QString::fromLatin1(p.valor));
        // A folder that cannot be written is dealt with by the opening below.
        novo.salvar();
    }
    mostrarAvisoAguarde(QStringLiteral("Carregando configuraçoes locais LocaLIniFile"));
    TConfigLocalMaq& c = sessao().ConfigLocalMaq;
    // This pause is not a key of the INI, and Abre_Ini_Local uses it while waiting. It is saved
    // here because the reset on failure would wipe it.
    const int tempo = c.iTempoTefMsVendaMySQL;
    std::unique_ptr<ArquivoIni> ini;
    if (!Abre_Ini_Local(ini)) {
        // Goes back to the structure's own initial values, so settings loaded earlier, perhaps for
        // another user, do not linger.
        c = TConfigLocalMaq {};
        c.iTempoTefMsVendaMySQL = tempo;
        return false;
    }
    // A missing key counts as "N", and nothing but an exact "S" turns it on.
    c.bTEFHabilitado
        = ini->valor(kImpFiscal, QStringLiteral("Imp_Fiscal-ECFTEF"), QStringLiteral("N")) == QLatin1String("S");
    c.sPortaLeitor = ini->valor(kImpFiscal, QStringLiteral("Imp_Fiscal-Porta_Leitor"), QString());
    c.iTipoLeitor = inteiro(*ini, kImpFiscal, QStringLiteral("Imp_Fiscal-Tipo_Leitor"));
    c.iFocoLeitor = inteiro(*ini, kImpFiscal, QStringLiteral("Imp_Fiscal-Foco_Leitor"));
    c.iTipoImpressoraFiscal = inteiro(*ini, kImpFiscal, QStringLiteral("Imp_Fiscal-Impressora"));
    c.iPortaImpressoraFiscal = inteiro(*ini, kImpFiscal, QStringLiteral("Imp_Fiscal-Porta"));
    c.iTermica = inteiro(*ini, kImpFiscal, QStringLiteral("Imp_Fiscal-Termica"));
    c.sChecarPapelECF = ini->valor(kImpFiscal, QStringLiteral("Checar_Papel_ECF"), QString());
    c.sServidorBackup = ini->valor(QStringLiteral("BACKUP"), QStringLiteral("Servidor"), QString());
    c.sEvXPStyle = ini->valor(QStringLiteral("VisualInterface"), QStringLiteral("EvXPStyle"), QString());
    c.iUltimaFilialLogada = inteiro(*ini, QStringLiteral("Interface"), QStringLiteral("Interface-UltimaFilialLogada"));
    c.sFilialEcf = ini->valor(QStringLiteral("FilialEcf"), QStringLiteral("Filial"), QString());
    return true;
}

bool Grava_Ultima_Filial_Logada(int filial)
{
    std::unique_ptr<ArquivoIni> ini;
    if (!Abre_Ini_Local(ini))
        return false;
    ini->gravar(QStringLiteral("Interface"), QStringLiteral("Interface-UltimaFilialLogada"), QString::number(filial));
    const bool gravou = ini->salvar();
    // Set even when salvar() failed, so this run goes on with the new branch although false is
    // returned. When the INI could not be opened, the session keeps its former value.
    sessao().ConfigLocalMaq.iUltimaFilialLogada = filial;
    return gravou;
}

bool Cria_Pasta_Matriz()
{
    return plataforma::criarPastas(plataforma::pastaInstalacao() + QStringLiteral("Matriz"));
}

// A missing file or key reads as empty, which counts as not shared.
bool Filiais_Compartilhadas()
{
    return Le_Valor_Ini(plataforma::pastaInstalacao() + QStringLiteral("Config_bk.ini"),
               QStringLiteral("CONFIG_MONITOR"), QStringLiteral("FILIAL-COMPARTILHAR_FILIAIS"))
        == QLatin1String("S");
}

bool Permite_Lancamento_MultiFilial()
{
    return true;
}

bool Valida_Filial_Lancamento(int filial)
{
    // While the switch above answers true, the comparison is not evaluated and any branch passes.
    return Permite_Lancamento_MultiFilial() || filial == sessao().iCodigoFilial;
}

} // namespace pellurix
