/*
 * Prepares the pieces of a message: splits recipient text into addresses, loads attachment files
 * into memory and refuses line breaks in header texts. Failures leave as Erro.
 */
#include "email/MensagemEmail.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pellurix::email {

QStringList Divide_Destinatarios(const QString& texto)
{
    static const QRegularExpression separadores(QStringLiteral("[;,]"));
    QStringList enderecos;
    for (const QString& parte : texto.split(separadores)) {
        const QString endereco = parte.trimmed();
        if (!endereco.isEmpty())
            enderecos << endereco;
    }
    return enderecos;
}

QList<AnexoEmail> Le_Anexos(const QStringList& arquivos)
{
    QList<AnexoEmail> anexos;
    for (const QString& arquivo : arquivos) {
        QFile f(plataforma::caminhoLocal(arquivo));
        // Throwing here discards the attachments already read, so the caller gets the whole list
        // or none.
        if (!f.open(QIODevice::ReadOnly))
            throw Erro(QStringLiteral("Arquivo de anexo não encontrado ou ilegível: ") + arquivo);
        anexos << AnexoEmail { QFileInfo(f.fileName()).fileName(), f.readAll() };
    }
    return anexos;
}

void Exige_Linha_Unica(const QString& texto, const QString& campo)
{
    if (texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n')))
        throw Erro(QStringLiteral("O campo ") + campo + QStringLiteral(" do e-mail não pode conter quebra de linha."));
}

} // namespace pellurix::email
