/*
 * Takes the backups started by the timer or by the user, each one through Backup_Provado, so that
 * a copy counts after its restore has been checked. The silent run keeps its state in an INI log
 * under a key for the day or the hour, which is how repeated calls are turned away. It goes from
 * the database copy to the file groups and then to the second place, and each step needs the one
 * before. The two backups on demand share backupEmPastaNova and tell the user the outcome.
 */
#include "shared/backup/BackupSilencioso.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/backup/BackupBanco.h"
#include "shared/backup/CopiaGrupos.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/ArquivosSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pellurix {

namespace {

// File names are appended to this folder as it stands, so sPastaSistema must end with a separator.
QString pastaPrograma()
{
    return sessao().sPastaSistema;
}
QString arquivoLog()
{
    return pastaPrograma() + QStringLiteral("silent_bkp.log");
}
const QString kSecaoLog = QStringLiteral("SILENT_BACKUP_LOG");

void gravarEstado(const QString& chave, const QString& valor)
{
    Grava_Valor_Ini(arquivoLog(), kSecaoLog, chave, valor);
}

QString comBarra(const QString& pasta)
{
    return pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')) ? pasta : pasta + QLatin1Char('/');
}

// A day folder of copies: created, and on the day's first run emptied of the previous month's copies.
void prepararPasta(const QString& pasta, bool forcado)
{
    if (!plataforma::criarPastas(pasta))
        throw std::runtime_error(("Não foi possível criar a pasta " + pasta).toStdString());
    // Runs later in the day must not clear the folder, or they would delete the copies of the
    // earlier hours.
    if (forcado)
        Apaga_Arquivos_Pasta(pasta, QStringLiteral("Backup_*"));
}

} // namespace

QString Chave_Backup_Silencioso(const QString& hora, bool forcado)
{
    const QString dia = plataforma::hoje().toString(QStringLiteral("dd_MM_yyyy"));
    // The forced key has no hour, so that run is done once a day, while a scheduled run is done
    // once for each configured hour of the day.
    return forcado ? dia : dia + QLatin1Char('_') + hora;
}

// The folder "D:/copias" with "Dia_05" and "Backup_12hs" gives the file
// D:/copias/silent_bkp/Dia_05/Backup_12hs.Banco.EXE and the groups folder D:/copias/silent_bkp/. A
// folder whose path already holds silent_bkp, in upper or lower case, gets no second level of that
// name.
DestinoRedundancia Destino_Redundancia(const QString& redundancia, const QString& dia, const QString& nomeBackup)
{
    const QString r = comBarra(redundancia);
    const QString base = r.toUpper().contains(QLatin1String("SILENT_BKP")) ? r : r + QStringLiteral("silent_bkp/");
    return { base + dia + QLatin1Char('/') + nomeBackup + QStringLiteral(".Banco.EXE"), base };
}

// The return value is false on every path; the outcome is what the run key holds in the log.
bool Backup_Silencioso(const QString& hora, bool forcado)
{
    const QString chave = Chave_Backup_Silencioso(hora, forcado);
    const QString estado = Le_Valor_Ini(arquivoLog(), kSecaoLog, chave).trimmed();
    // An error text is neither of the two, so a failed run is tried again at the next call with
    // the same key.
    if (estado == QLatin1String("S") || estado == QLatin1String("A"))
        return false;
    // One reading of the clock serves both the folder and the file name, so the two cannot fall on
    // different sides of midnight.
    const QDateTime agora = plataforma::agora();
    const QString dia = QStringLiteral("Dia_") + agora.toString(QStringLiteral("dd"));
    const QString nome = QStringLiteral("Backup_") + agora.toString(QStringLiteral("hh")) + QStringLiteral("hs");
    try {
        const QString pastaDia = pastaPrograma() + QStringLiteral("silent_bkp/") + dia + QLatin1Char('/');
        prepararPasta(pastaDia, forcado);
        // Marked before the long work begins, so that a call with the same key during the backup
        // turns back at the test above.
        gravarEstado(chave, QStringLiteral("A"));
        const QString copia = plataforma::caminhoLocal(pastaDia + nome + QStringLiteral(".BancoGDB"));
        // A forced and a scheduled run within the same hour share this file name, so the earlier
        // copy gives way to the new one.
        QFile::remove(copia);
        const ResultadoBackup r = Backup_Provado(Banco_Servico_Configurado(), copia);
        if (!r.provado)
            throw std::runtime_error(r.erro.toStdString());
        // Queued once the database copy is proven. The run does not wait for the files, so "S"
        // says nothing about them; their result is in the log named here.
        Copia_Grupos_Arquivos_Em_Segundo_Plano(plataforma::caminhoLocal(pastaPrograma()),
            plataforma::caminhoLocal(pastaPrograma() + QStringLiteral("Silent_BKP")),
            plataforma::caminhoLocal(pastaPrograma() + QStringLiteral("xCopy_Log_Silent_Bkp.txt")));

        const QString redundancia = Le_Valor_Ini(pastaPrograma() + QStringLiteral("SILENT_BACKUP.INI"),
            QStringLiteral("SILENT_BACKUP"), QStringLiteral("CAMINHO_REDUNDANCIA"))
                                        .trimmed();
        if (!redundancia.isEmpty()) {
            if (!plataforma::criarPastas(redundancia)) {
                ShowMessage(
                    QStringLiteral("rqrmqp%a#f^c cannot be executed because the redundancy path does not exist!"));
                // This text takes the place of "A", so the key is open for another attempt once
                // the folder can be reached.
                gravarEstado(chave, QStringLiteral("Caminho de redundância não existe: ") + redundancia);
                return false;
            }
            const DestinoRedundancia destino = Destino_Redundancia(redundancia, dia, nome);
            prepararPasta(QFileInfo(destino.arquivo).path(), forcado);
            // The proven backup file itself is what goes to the second place.
            const QString segunda = plataforma::caminhoLocal(destino.arquivo);
            // QFile::copy does not overwrite, so a copy of the same hour has to go first.
            QFile::remove(segunda);
            if (!QFile::copy(copia, segunda))
                throw std::runtime_error(("Não foi possível copiar o backup para " + destino.arquivo).toStdString());
            // This task has a log of its own, and the lock in the group copy makes it take turns
            // with the one queued above.
            Copia_Grupos_Arquivos_Em_Segundo_Plano(plataforma::caminhoLocal(pastaPrograma()),
                plataforma::caminhoLocal(destino.pastaGrupos),
                plataforma::caminhoLocal(pastaPrograma() + QStringLiteral("xCopy_Red_Log_Silent_Bkp.txt")));
        }
        gravarEstado(chave, QStringLiteral("S"));
    } catch (const std::exception& erro) {
        // The texts raised above were built with toStdString, which gives UTF-8, so they are read
        // back as UTF-8.
        gravarEstado(chave, QString::fromUtf8(erro.what()));
    }
    return false;
}

namespace {
// The database backed up by the engine into a folder of its own under the program's (named by `prefixo` and the
// moment), proven by a restore; `arquivo` tells where it went.
ResultadoBackup backupEmPastaNova(const QString& prefixo, QString& arquivo)
{
    // The seconds in the name give each request a folder of its own, as in
    // Pedido_05.03.2024_14.30.00. The time is written with dots because Windows allows no colon in
    // a name.
    const QString pasta = pastaPrograma() + prefixo
        + plataforma::agora().toString(QStringLiteral("dd.MM.yyyy_hh.mm.ss")) + QLatin1Char('/');
    const CursorOcupado ocupado;
    if (!plataforma::criarPastas(pasta))
        return { false,
            QStringLiteral("A pasta ") + plataforma::caminhoLocal(pasta) + QStringLiteral(" não pôde ser criada."),
            {} };
    const BancoServico banco = Banco_Servico_Configurado();
    // Only the last extension is replaced: "dados.loja.fdb" becomes "dados.loja.fbk".
    arquivo = plataforma::caminhoLocal(pasta + QFileInfo(banco.caminho).completeBaseName() + QStringLiteral(".fbk"));
    return Backup_Provado(banco, arquivo);
}
} // namespace

bool Backup_Pedido_Pelo_Usuario()
{
    const QString titulo = QStringLiteral("FAZER BACKUP");
    QString arquivo;
    const ResultadoBackup r = backupEmPastaNova(QStringLiteral("silent_bkp/Pedido_"), arquivo);
    if (!r.provado) {
        ExibeMsg(QStringLiteral("Não foi possível fazer o backup do banco de dados:|") + r.erro, titulo, MsgErro);
        return false;
    }
    ExibeMsg(QStringLiteral("Backup do banco de dados feito e conferido em:|") + plataforma::caminhoExibido(arquivo),
        titulo, MsgInformacao);
    return true;
}

bool Backup_Banco_Zerar_Estoque()
{
    ExibeMsg(QStringLiteral("O Sistema fará uma cópia do banco de dados.|Aguarde a finalização antes de continuar."),
        QStringLiteral("Atenção!"), MsgAviso);
    QString arquivo;
    const ResultadoBackup r = backupEmPastaNova(QStringLiteral("Matriz/OLD/BKP_ZERARESTOQUE_"), arquivo);
    if (r.provado) {
        ExibeMsg(QStringLiteral("Cópia realizado com sucesso."), QStringLiteral("Atenção!"), MsgAviso);
        return true;
    }
    // Without a proven copy the decision passes to the user, and any answer but yes gives false.
    return ExibeMsg(QStringLiteral("OCORREU UM ERRO AO REALIZAR A CÓPIA DO BANCO DE DADOS.|REALIZE A CÓPIA MANUAL DO "
                                   "BANCO DE DADOS ANTES DE PROSSEGUIR COM ESTA MENSAGEM.|CONFIRMA A CÓPIA MANUAL?"),
               QStringLiteral("Atenção!"), MsgPergunta)
        == RespSim;
}

} // namespace pellurix
