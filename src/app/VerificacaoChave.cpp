#include "app/VerificacaoChave.h"

#include "platform/Caminhos.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/Cifra.h"

#include <QFile>
#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kRestaurar = QStringLiteral(
    "||Restaure o arquivo da cópia de segurança desta instalação, ou copie-o de outra estação que use o mesmo "
    "banco de dados. O sistema será encerrado.");

QString arquivoChave()
{
    return plataforma::caminhoLocal(arquivoChaveInstalacao());
}

struct ValorCifrado {
    QString arquivo;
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
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& linha : arquivo.readAll().split('\n')) {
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
    case EstadoChave::Valida:
        break;
    }
    const bool ausente = Estado_Chave_Instalacao() == EstadoChave::Ausente;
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

QString Verifica_Chave_Banco()
{
    if (Estado_Chave_Instalacao() != EstadoChave::Ausente)
        return {};
    QString secao;
    try {
        QSqlQuery consulta
            = Executa_Select(QStringLiteral("select first 1 SECAO_CAMPO from CONFIG where CONTEUDO starting with ?"),
                { QStringLiteral("ENC1:") });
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
