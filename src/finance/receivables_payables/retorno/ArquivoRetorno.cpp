/*
 * Turns a bank return file into records in separate passes: the text is decoded and split, every
 * line's length is checked, the header picks the bank's layout, and only then are the records read
 * through it. A problem found in these checks raises ErroArquivoRetorno, so the caller gets no
 * partial result. A separate function expands a path with wildcards into the files to read.
 */
#include "finance/receivables_payables/retorno/ArquivoRetorno.h"

#include "finance/receivables_payables/retorno/LayoutRetorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace pellurix::retorno {

namespace {

// Opened without text mode, so carriage returns and the end-of-file byte arrive as they are and
// are removed here.
QStringList linhasDoArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroArquivoRetorno(QStringLiteral("Não foi possível ler o arquivo de retorno do banco ") + caminho
            + QStringLiteral(".|") + arquivo.errorString());
    QByteArray bytes = arquivo.readAll();
    // Files copied through DOS tools end with the end-of-file byte (0x1A), alone or after the last line end.
    for (qsizetype fim = bytes.lastIndexOf('\x1a'); fim >= 0 && bytes.mid(fim + 1).trimmed().isEmpty();
         fim = bytes.lastIndexOf('\x1a'))
        bytes.truncate(fim);
    // One byte becomes one character in this encoding, so fixed record positions hold even with
    // accented letters.
    QStringDecoder decodificador("Windows-1252");
    QStringList linhas = QString(decodificador(bytes)).split(QLatin1Char('\n'));
    // The line end of the last record is not a line of its own.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // Splitting at the line feed leaves the carriage return behind, which would make a record of
    // 400 characters count as 401.
    for (QString& linha : linhas) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
    }
    return linhas;
}

// Never returns, so callers may use the header and the layout right after their checks. The line
// number counts from 1.
[[noreturn]] void recusa(const QString& caminho, int numeroLinha, const QString& motivo)
{
    throw ErroArquivoRetorno(QStringLiteral("Arquivo de retorno do banco inválido: ") + caminho
        + QStringLiteral("|Linha ") + QString::number(numeroLinha) + QStringLiteral(": ") + motivo);
}

} // namespace

ArquivoRetorno Le_Arquivo_Retorno(const QString& caminho, int primeiraOrdem)
{
    const QStringList linhas = linhasDoArquivo(caminho);
    ArquivoRetorno arquivo;
    arquivo.caminho = caminho;
    // Blank lines stay in the list, so i + 1 is still the line's number in the file.
    for (int i = 0; i < linhas.size(); ++i) {
        // A line that carries nothing (a line end too many, blanks) is no record and is passed over.
        if (linhas.at(i).trimmed().isEmpty())
            continue;
        if (linhas.at(i).size() != kTamanhoRegistro)
            recusa(caminho, i + 1,
                QStringLiteral("o registro tem ") + QString::number(linhas.at(i).size())
                    + QStringLiteral(" caracteres; o arquivo de retorno CNAB 400 tem 400 em cada linha."));
    }
    const auto cabecalho
        = std::find_if(linhas.begin(), linhas.end(), [](const QString& l) { return l.startsWith(QLatin1Char('0')); });
    if (cabecalho == linhas.end())
        recusa(caminho, 1, QStringLiteral("o arquivo não tem o registro de cabeçalho (tipo 0)."));
    arquivo.banco = campo(*cabecalho, 77, 3);
    const LayoutRetorno* layout = Layout_Retorno_Banco(arquivo.banco);
    if (!layout)
        recusa(caminho, static_cast<int>(cabecalho - linhas.begin()) + 1,
            QStringLiteral("o banco ") + arquivo.banco.trimmed()
                + QStringLiteral(" do cabeçalho não é lido pelo sistema (bancos 237 e 422)."));
    const QString nome = QFileInfo(caminho).fileName();
    // Built from header fields rather than the file name, so a renamed copy gives the same
    // registroBaixa for each record.
    const QString arquivoDoBanco
        = arquivo.banco + QLatin1Char(' ') + campo(*cabecalho, 95, 6) + QLatin1Char(' ') + campo(*cabecalho, 109, 5);
    int ordem = primeiraOrdem;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        if (linha.startsWith(QLatin1Char('0'))) {
            arquivo.cabecalho = linha;
        } else if (linha.startsWith(QLatin1Char('1'))) {
            LinhaRetorno r = layout->detalhe(linha);
            r.ordem = ordem++;
            r.linhaArquivo = i + 1;
            r.nomeArq = nome;
            r.registroBaixa = arquivoDoBanco + QLatin1Char(' ') + QString::number(r.linhaArquivo);
            arquivo.linhas << r;
            arquivo.ultimoDetalhe = linha;
        } else if (linha.startsWith(QLatin1Char('9'))) {
            // Each type 9 line adds its own totals; lines of other types, and blank ones, match no
            // branch and are passed over.
            arquivo.totais << layout->trailer(linha);
        }
    }
    return arquivo;
}

QStringList Arquivos_Do_Caminho(const QString& caminho)
{
    if (caminho.trimmed().isEmpty())
        return {};
    const QFileInfo info(caminho);
    const QString nome = info.fileName();
    // A plain name that is not an existing file gives an empty list, not an error.
    if (!nome.contains(QLatin1Char('*')) && !nome.contains(QLatin1Char('?')))
        return info.isFile() ? QStringList { caminho } : QStringList {};
    // Wildcards count only in the last part of the path; the folder is taken literally.
    QDir pasta = info.dir();
    pasta.setNameFilters({ nome });
    // Hidden and system files are left out of a listing unless asked for.
    pasta.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    pasta.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList arquivos;
    // entryList gives bare names, so the folder is put back in front of each.
    for (const QString& achado : pasta.entryList())
        arquivos << pasta.filePath(achado);
    return arquivos;
}

} // namespace pellurix::retorno
