/*
 * Decides whether a receivable was already sent to the bank: two bank codes are answered outright,
 * and a third is answered by searching the remittance files on disk, file by file, until a detail
 * line carries the order number. Nothing is kept between calls, so each search lists and reads the
 * folder again.
 */
#include "shared/financeiro/Remessa.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Win1252.h"
#include "shared/datas/Datas.h"

#include <QDir>
#include <QFile>

namespace pellurix {

bool Titulo_Em_Remessa(const QString& banco, qint64 ordem, int dias)
{
    const QString codigo = banco.trimmed();
    if (codigo == QLatin1String("001") || codigo == QLatin1String("422"))
        return true;
    if (codigo != QLatin1String("237"))
        return false;
    const QString extensao = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Financeiro-SimularTeste_Remessa"), false)
            .trimmed()
            == QLatin1String("S")
        ? QStringLiteral("TST")
        : QStringLiteral("REM");
    const QDir pasta(plataforma::caminhoLocal(QStringLiteral("Remessa\\Bradesco\\")));
    // Order 1234 is looked for as "00000001234"; the whole field is compared, so order 234 does
    // not match it.
    const QByteArray procurado = QByteArray::number(ordem).rightJustified(11, '0');
    const QDate hoje = plataforma::agora().date();
    for (const QString& nome : pasta.entryList({ QStringLiteral("CB*.") + extensao }, QDir::Files, QDir::Name)) {
        QFile arquivo(pasta.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> linhas = arquivo.readAll().split('\n');
        if (linhas.isEmpty())
            continue;
        const QString cabecalho = deWin1252(linhas.first().trimmed());
        if (!cabecalho.startsWith(QLatin1Char('0')))
            continue;
        const QDate gerado = Converte_Data_Arquivo(cabecalho.mid(94, 6));
        // With dias at 5, a file dated 5 days ago is searched and one of 6 days ago is skipped; a
        // date ahead of today gives a negative count and is searched too.
        if (!gerado.isValid() || gerado.daysTo(hoje) > dias)
            continue;
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            const QByteArray& linha = linhas[i];
            if (linha.startsWith('1') && linha.mid(70, 11) == procurado)
                return true;
        }
    }
    return false;
}

} // namespace pellurix
