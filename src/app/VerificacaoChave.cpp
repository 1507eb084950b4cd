/*
 * Decides at each start whether the key file on disk can still read the secrets already stored,
 * and answers a message that names the trouble or an empty text. The first check, before
 * connecting, looks at the key's state, its check value and the encrypted INI lines. The second
 * needs the open database and looks at the CONFIG table. It relies on the first having run,
 * because it stays silent about an empty, corrupt or unreadable key. It may also write the check
 * value.
 */
#include "app/VerificacaoChave.h"

#include "platform/Caminhos.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/Cifra.h"

#include <QFile>
#include <QSqlQuery>

namespace pellurix {

namespace {
// Ending shared by the messages whose remedy is to bring the key file back. An unreadable file
// gets its own ending, since there the user is sent to the permissions.
const QString kRestaurar = QStringLiteral(
    "||Restaure o arquivo da cópia de segurança desta instalação, ou copie-o de outra estação que use o mesmo "
    "banco de dados. O sistema será encerrado.");

QString arquivoChave()
{
    return plataforma::caminhoLocal(arquivoChaveInstalacao());
}

QString arquivoVerificacao()
{
    return plataforma::caminhoLocal(arquivoVerificacaoChave());
}

struct ValorCifrado {
    QString arquivo;
    // Name of the setting, left of the '=', not an encryption key.
    QString chave;
    QString valor;
};

// The "key=ENC1:..." lines of the INI files that hold the installation's secrets.
QList<ValorCifrado> valoresCifrados()
{
    QList<ValorCifrado> achados;
    for (const QString& ini : { arquivoConfigIB(), arquivoConfigMySQL() }) {
        const QString caminho = plataforma::caminhoLocal(ini);
        QFile arquivo(caminho);
        // A file that is missing or cannot be opened adds no values and raises no message here.
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& linha : arquivo.readAll().split('\n')) {
            // Splits at the first '=' so that later ones stay in the value: "Senha=ENC1:ab="
            // splits at 5 into "Senha" and "ENC1:ab=". A result of -1 (no '=', as in a plain
            // section header) or 0 (no name) skips the line. The trimming below also removes the
            // carriage return of Windows line ends.
            const int igual = linha.indexOf('=');
            if (igual <= 0)
                continue;
            const QString valor = QString::fromLatin1(linha.mid(igual + 1).trimmed());
            if (Esta_Cifrado(valor))
                achados.append({ caminho, QString::fromLatin1(linha.left(igual).trimmed()), valor });
        }
    }
    return achados;
}
} // namespace

QString Verifica_Chave_Instalacao()
{
    switch (Estado_Chave_Instalacao()) {
    case EstadoChave::Vazia:
        return QStringLiteral("O arquivo da chave de criptografia desta instalação está vazio:|") + arquivoChave()
            + kRestaurar;
    case EstadoChave::Corrompida:
        return QStringLiteral("O arquivo da chave de criptografia desta instalação está corrompido (conteúdo "
                              "incompleto ou inválido):|")
            + arquivoChave() + kRestaurar;
    case EstadoChave::Ilegivel:
        return QStringLiteral("O arquivo da chave de criptografia desta instalação não pode ser lido (verifique "
                              "as permissões):|")
            + arquivoChave() + QStringLiteral("||O sistema será encerrado.");
    case EstadoChave::Ausente:
        // A check value in whatever state shows that a key once existed, so the missing file is a
        // loss and not a new installation. With neither file, the INI values below decide.
        if (Estado_Verificacao_Chave() != EstadoVerificacao::Ausente)
            return QStringLiteral("O arquivo da chave de criptografia desta instalação não foi encontrado:|")
                + arquivoChave() + QStringLiteral("||A verificação gravada com ela (") + arquivoVerificacao()
                + QStringLiteral(") mostra que os valores cifrados desta instalação dependem dessa chave; uma "
                                 "chave nova não os leria.")
                + kRestaurar;
        break;
    case EstadoChave::Valida:
        // Whatever the INI files hold: the settings in the database are read with this key too.
        if (Estado_Verificacao_Chave() == EstadoVerificacao::NaoConfere)
            return QStringLiteral("O arquivo da chave de criptografia desta instalação não é o que cifrou os seus "
                                  "valores secretos:|")
                + arquivoChave()
                + QStringLiteral("||Ele não confere com a verificação gravada com a chave "
                                 "original (")
                + arquivoVerificacao()
                + QStringLiteral("); com ele, as senhas e os tokens gravados seriam lidos "
                                 "vazios.")
                + kRestaurar;
        break;
    }
    const bool ausente = Estado_Chave_Instalacao() == EstadoChave::Ausente;
    // The first bad value ends the search. With no key, one encrypted value is enough to stop the
    // start; with a valid key, each one must decrypt.
    for (const ValorCifrado& v : valoresCifrados()) {
        if (ausente) {
            return QStringLiteral("O arquivo da chave de criptografia desta instalação não foi encontrado:|")
                + arquivoChave() + QStringLiteral("||O arquivo ") + v.arquivo + QStringLiteral(" guarda valores ")
                + QStringLiteral("cifrados com essa chave (") + v.chave
                + QStringLiteral("); uma chave nova não os leria.") + kRestaurar;
        }
        if (!Decifra_Segredo(v.valor)) {
            return QStringLiteral("O valor cifrado de ") + v.chave + QStringLiteral(" em ") + v.arquivo
                + QStringLiteral(" não pôde ser lido com a chave de criptografia desta instalação:|") + arquivoChave()
                + QStringLiteral("||A chave não é a que gravou o valor, ou o valor foi alterado. Restaure o "
                                 "arquivo da chave correto, ou grave o valor de novo. O sistema será encerrado.");
        }
    }
    return {};
}

namespace {
// An installation older than the check value gets one once every encrypted setting of the database has
// been read with its key (those of the INI files were read before connecting).
QString migrarVerificacao()
{
    try {
        QSqlQuery consulta
            = Executa_Select(QStringLiteral("select SECAO_CAMPO, CONTEUDO from CONFIG where CONTEUDO starting with ?"),
                { QStringLiteral("ENC1:") });
        while (consulta.next()) {
            // One setting that does not decrypt ends the routine before the check value is
            // written, so a key that fails here is not recorded as the right one.
            if (!Decifra_Segredo(consulta.value(1).toString().trimmed()))
                return QStringLiteral("O valor cifrado de ") + consulta.value(0).toString().trimmed()
                    + QStringLiteral(" no banco de dados não pôde ser lido com a chave de criptografia desta "
                                     "instalação:|")
                    + arquivoChave()
                    + QStringLiteral("||A chave não é a que gravou o valor. Restaure o arquivo da chave correto "
                                     "(da cópia de segurança desta instalação, ou de outra estação que use o mesmo "
                                     "banco de dados). O sistema será encerrado.");
        }
    } catch (const std::exception&) {
        return {}; // a database that cannot be read is told by the steps that need it; no check value yet
    }
    try {
        Grava_Verificacao_Chave();
    } catch (const std::exception&) {
        // A folder that cannot take the file: the values were read, the next start tries again.
    }
    return {};
}
} // namespace

QString Verifica_Chave_Banco()
{
    const EstadoChave estado = Estado_Chave_Instalacao();
    if (estado == EstadoChave::Valida && Estado_Verificacao_Chave() == EstadoVerificacao::Ausente)
        return migrarVerificacao();
    // Empty, corrupt and unreadable keys were already reported before connecting, and a valid key
    // with a check value was compared there; only a missing key goes on.
    if (estado != EstadoChave::Ausente)
        return {};
    QString secao;
    try {
        // One row is enough to prove the loss, and its name goes into the message.
        QSqlQuery consulta
            = Executa_Select(QStringLiteral("select first 1 SECAO_CAMPO from CONFIG where CONTEUDO starting with ?"),
                { QStringLiteral("ENC1:") });
        // No encrypted setting means nothing would be lost under a new key, so the missing file
        // does not stop the start.
        if (!consulta.next())
            return {};
        secao = consulta.value(0).toString().trimmed();
    } catch (const std::exception&) {
        return {}; // a database that cannot be read is told by the steps that need it
    }
    return QStringLiteral("O arquivo da chave de criptografia desta instalação não foi encontrado:|") + arquivoChave()
        + QStringLiteral("||O banco de dados guarda configurações cifradas com essa chave (") + secao
        + QStringLiteral("); uma chave nova não as leria.") + kRestaurar;
}

} // namespace pellurix
