/*
 * Picks a folder's files by last-write time, reads them whole, and sorts those of another issuer
 * into moves to that issuer's branch or a list of unknown issuers. Nothing is moved while files
 * are being sorted: deOutroEmitente only queues "origem|destino" texts in the caller's lists,
 * which Move_Arquivos and Avisa_Emitentes_Nao_Encontrados take afterwards. Branches and folders
 * already looked up stay cached inside PastasDasFiliais, so one object has to serve the whole scan
 * for the cache to pay off.
 */
#include "reports/fiscal/VarreduraPasta.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <chrono>
#include <filesystem>

namespace pellurix::relatorios {
namespace {

// The file's last write in milliseconds since the epoch, as the file system keeps it; nothing when it cannot be
// read. Not through QFileInfo: its local time looked the time zone up again for every file.
std::optional<qint64> ultimaEscrita(const QString& caminho)
{
    // The error_code form reports a failure in erro instead of throwing, so a file that vanishes
    // after the listing is just left out.
    std::error_code erro;
    const std::filesystem::file_time_type escrita
        = std::filesystem::last_write_time(std::filesystem::path(caminho.toStdU16String()), erro);
    if (erro)
        return std::nullopt;
    // The file clock's epoch depends on the platform; to_sys brings the time to the Unix epoch,
    // the one the window limits are counted from.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::file_clock::to_sys(escrita).time_since_epoch())
        .count();
}

// The number written in those characters, digits only; nothing otherwise.
std::optional<int> numeroNaPosicao(const QString& texto, qsizetype inicio, qsizetype tamanho)
{
    // Keeps at() below in range when the text is too short.
    if (texto.size() < inicio + tamanho)
        return std::nullopt;
    int numero = 0;
    for (qsizetype i = inicio; i < inicio + tamanho; ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // "03" gives 0, then 0 * 10 + 3 = 3.
        numero = numero * 10 + (c - u'0');
    }
    return numero;
}

} // namespace

QStringList Arquivos_Na_Janela(const QString& pasta, const QString& sufixo, const QDate& inicial)
{
    QDir dir(pasta);
    // A QDir name filter ignores case unless told otherwise, so the suffix matches in capitals
    // too.
    dir.setNameFilters({ QLatin1Char('*') + sufixo });
    // The window's local days as instants, worked out once: from the first moment of its first day up to the
    // first moment of the day after its last.
    const qint64 de = inicial.addMonths(-1).startOfDay().toMSecsSinceEpoch();
    // An exclusive limit: with today at 10/03 it is 18/03 00:00, so the whole of 17/03 is still
    // in.
    const qint64 depoisDoFim = plataforma::hoje().addDays(8).startOfDay().toMSecsSinceEpoch();
    QStringList nomes;
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const std::optional<qint64> escrita = ultimaEscrita(dir.filePath(nome));
        // A file whose time could not be read is skipped here without a log entry.
        if (escrita && *escrita >= de && *escrita < depoisDoFim)
            nomes << nome;
    }
    return nomes;
}

std::optional<QByteArray> Le_Arquivo_Xml(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty array, which callers can tell from a file that did not open.
    return arquivo.readAll();
}

QDate Data_Do_Xml(const QString& texto)
{
    // Read by hand: the date parser looked the time zone up for every file.
    const std::optional<int> ano = numeroNaPosicao(texto, 0, 4);
    // Positions 5 and 8 step over the separators, which are not themselves checked.
    const std::optional<int> mes = numeroNaPosicao(texto, 5, 2);
    const std::optional<int> dia = numeroNaPosicao(texto, 8, 2);
    if (!ano || !mes || !dia)
        return {};
    // QDate checks the calendar, so 2026-02-30 comes out as an invalid date.
    return QDate(*ano, *mes, *dia);
}

QString Cnpj_Da_Filial(int filial)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = 'EMPRESA-CGC' AND FILIAL = ?"),
        { filial });
    return q.next() ? Somente_Digitos(q.value(0).toString()).trimmed() : QString();
}

std::optional<int> FiliaisPorCnpj::filial(const QString& cnpjMascarado)
{
    auto achada = m_filiais.find(cnpjMascarado);
    // The value found may itself be empty: a CNPJ with no branch is remembered too and not asked
    // again.
    if (achada != m_filiais.end())
        return *achada;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 FILIAL FROM CONFIG WHERE SECAO_CAMPO = 'EMPRESA-CGC' AND CONTEUDO = ?"),
        { cnpjMascarado });
    std::optional<int> filial;
    if (q.next() && !q.value(0).isNull())
        filial = q.value(0).toInt();
    m_filiais.insert(cnpjMascarado, filial);
    return filial;
}

QString PastasDasFiliais::pastaLocal(int filial)
{
    auto achada = m_pastas.find(filial);
    // The separator is added here, so callers append the bare file name.
    if (achada == m_pastas.end())
        achada = m_pastas.insert(filial, plataforma::caminhoLocal(m_pastaDaFilial(filial)) + QLatin1Char('/'));
    return *achada;
}

void PastasDasFiliais::deOutroEmitente(
    const QString& cnpj, const QString& caminho, const QString& nome, ListasDaVarredura& listas)
{
    // filial() looks the CNPJ up by its masked text, so the mask goes on before the query.
    const QString mascarado = Mascara_CNPJ_CPF(cnpj);
    if (const std::optional<int> filial = m_filiais.filial(mascarado))
        listas.movidos << caminho + QLatin1Char('|') + pastaLocal(*filial) + nome;
    else
        listas.semEmitente << QStringLiteral("Emitente: ") + mascarado + QStringLiteral(" Arquivo: ") + caminho;
}

void Avisa_Emitentes_Nao_Encontrados(const ListasDaVarredura& listas)
{
    if (!listas.semEmitente.isEmpty())
        ExibeMsg(QStringLiteral("Atenção!|Existem notas com emissor não encontrado!||Contate o Suporte e informe "
                                "as notas no Log do Relatório.|"),
            QStringLiteral("Notas de Emissor Não Encontrado"), MsgErro);
}

namespace {

// "<pasta>/<base>_2.<ext>", "_3"... the first name not taken.
QString destinoLivre(const QString& destino)
{
    const QFileInfo info(destino);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    const QString extensao = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // With "nota.xml" taken, tries "nota_2.xml", then "nota_3.xml"; completeBaseName keeps inner
    // dots, so "a.b.xml" becomes "a.b_2.xml".
    for (int n = 2;; ++n) {
        const QString candidato = base + QLatin1Char('_') + QString::number(n) + extensao;
        if (!QFileInfo::exists(candidato))
            return candidato;
    }
}

} // namespace

void Move_Arquivos(const QStringList& pares, bool sufixoNoConflito)
{
    for (const QString& par : pares) {
        QString destino = par.section(QLatin1Char('|'), 1);
        // mkpath also succeeds when the folder is already there; on failure the file stays at its
        // origin and the next pair goes on.
        if (!QDir().mkpath(QFileInfo(destino).absolutePath()))
            continue;
        if (sufixoNoConflito && QFileInfo::exists(destino))
            destino = destinoLivre(destino);
        // rename never replaces an existing file.
        QFile::rename(par.section(QLatin1Char('|'), 0, 0), destino);
    }
}

} // namespace pellurix::relatorios
