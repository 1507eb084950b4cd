/*
 * Answers for two banks by their code alone and for a third by searching its remittance files on
 * disk. Each file is first judged by the date in its header, and only recent ones are read line by
 * line. The search ends at the first matching transaction; a missing folder or no match gives
 * false.
 */
#include "shared/sistema/TituloEmRemessa.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/datas/Datas.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"

#include <QDir>
#include <QFile>

namespace pellurix {

bool Titulo_Em_Remessa(const QString& banco, qint64 ordem, int dias)
{
    if (banco == QLatin1String("001") || banco == QLatin1String("422"))
        return true;
    if (banco != QLatin1String("237"))
        return false;
    const QString extensao
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Financeiro-SimularTeste_Remessa"), false)
            == QLatin1String("S")
        ? QStringLiteral("TST")
        : QStringLiteral("REM");
    const QString pasta = Pasta_Do_Executavel(QStringLiteral("Remessa\\Bradesco"));
    const QDir dir(plataforma::caminhoLocal(pasta));
    // Padded to the width of the field so the comparison can be exact: ORDEM 1234 becomes
    // "00000001234".
    const QByteArray procurado = Completa_Zeros_Esquerda(QString::number(ordem), 11).toLatin1();
    // The limit day itself counts: with `dias` 5, a file dated five days ago is still searched.
    const QDate limite = plataforma::hoje().addDays(-dias);
    for (const QString& nome : dir.entryList({ QStringLiteral("CB*.") + extensao }, QDir::Files)) {
        QDate data;
        try {
            // The header is read through the path as the program names it, while `dir` uses the
            // local form of the same folder.
            data = Converte_Data_Arquivo(Le_Campo_Arquivo_Posicional(pasta + nome, QStringLiteral("0"), 95, 6));
        } catch (const Erro&) {
            continue; // a file another workstation is writing or removed meanwhile
        }
        if (!data.isValid() || data < limite)
            continue;
        QFile arquivo(dir.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        arquivo.readLine(); // the header
        while (!arquivo.atEnd()) {
            const QByteArray linha = arquivo.readLine();
            // `mid` counts from 0, so 70 is position 71. A line too short gives fewer than 11
            // characters and cannot match.
            if (linha.startsWith('1') && linha.mid(70, 11) == procurado)
                return true;
        }
    }
    return false;
}

} // namespace pellurix
