#include "shared/seguranca/Senhas.h"

#include "shared/core/Erros.h"
#include "shared/core/Win1252.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/seguranca/Cifra.h"
#include "shared/ui/ExibeMsg.h"

#include <QSqlQuery>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <vector>

namespace pellurix {

namespace {
const QString kPrefixoHash = QStringLiteral("PBKDF2-SHA256$");
constexpr int kIteracoes = 600000;
constexpr int kTamanhoSal = 16;
constexpr int kTamanhoHash = 32;
// The tag key is derived from the installation's key under this name; changing the name retires every
// tag (they are then found by the slow path and re-tagged).
const QByteArray kFinalidadeIndice = QByteArrayLiteral("PELLURIX-INDICE-SENHA-1");

QByteArray transforma(const QString& texto, int sinal)
{
    QByteArray bytes = paraWin1252(texto);
    const int n = int(bytes.size());
    for (char& c : bytes)
        c = char((static_cast<unsigned char>(c) + sinal * n * n) & 0xFF);
    return bytes;
}

QByteArray pbkdf2(const QByteArray& senha, const QByteArray& sal, int iteracoes)
{
    QByteArray saida(kTamanhoHash, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(senha.constData(), int(senha.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
            int(sal.size()), iteracoes, EVP_sha256(), kTamanhoHash, reinterpret_cast<unsigned char*>(saida.data()))
        != 1)
        throw Erro(QStringLiteral("Falha ao calcular o resumo da senha."));
    return saida;
}

QByteArray hmac(const QByteArray& chave, const QByteArray& dados)
{
    QByteArray saida(32, Qt::Uninitialized);
    unsigned int tamanho = 0;
    if (!HMAC(EVP_sha256(), chave.constData(), int(chave.size()),
            reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size()),
            reinterpret_cast<unsigned char*>(saida.data()), &tamanho))
        throw Erro(QStringLiteral("Falha ao calcular o índice da senha."));
    return saida;
}

// "<key id>:" of this installation's tag key: lets a tag made under another key be told apart.
QString prefixoChave(const QByteArray& chave)
{
    return QString::fromLatin1(hmac(chave, QByteArrayLiteral("ID")).left(8).toHex()) + QLatin1Char(':');
}

// The form older versions stored: the transform with its ASCII letters turned to upper case.
QString formaArmazenadaAntiga(const QString& senha)
{
    QString forma = Codifica_Senha(senha);
    for (QChar& c : forma) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    }
    return forma;
}

struct Candidato {
    int codigo = 0;
    QString senha;
};

std::vector<Candidato> candidatos(const QString& sql, const QVariantList& valores)
{
    std::vector<Candidato> lista;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        lista.push_back({ q.value(0).toInt(), q.value(1).toString() });
    return lista;
}

void gravarHash(int usuario, const QString& senha, TDescTransacao& transacao)
{
    const Condicao doUsuario(QStringLiteral(" where CODIGO = ?"), { usuario });
    AlteraRegistro(QStringLiteral("FUNCIONA"), QStringLiteral("SENHA"), Gera_Hash_Senha(senha), doUsuario, transacao);
    AlteraRegistro(
        QStringLiteral("FUNCIONA"), QStringLiteral("SENHA_INDICE"), Indice_Senha(senha), doUsuario, transacao);
}

// Replaces an old or stale stored form by the current one. Inside a caller's transaction nothing is
// written (the connection has one transaction): the next logon does it.
void reGravar(int usuario, const QString& senha)
{
    if (F_DadosCad() && F_DadosCad()->emTransacao())
        return;
    try {
        UnidadeDeTrabalho unidade;
        gravarHash(usuario, senha, unidade);
        unidade.commit();
    } catch (const std::exception&) {
        // The logon goes on; the old form stays and is replaced at a later logon.
    }
}
} // namespace

void Codifica_Senha(const QString& texto, QString& resultado)
{
    resultado = deWin1252(transforma(texto, +1));
}

QString Codifica_Senha(const QString& texto)
{
    return deWin1252(transforma(texto, +1));
}

void Decodifica_Senha(const QString& texto, QString& resultado)
{
    resultado = deWin1252(transforma(texto, -1));
}

QString Decodifica_Senha(const QString& texto)
{
    return deWin1252(transforma(texto, -1));
}

void Senha_Decodificada(const QString& armazenado, QString& resultado)
{
    if (Esta_Cifrado(armazenado))
        resultado = Decifra_Segredo(armazenado).value_or(QString());
    else
        resultado = Decodifica_Senha(armazenado);
}

QString Normaliza_Senha(const QString& digitada)
{
    return digitada.toUpper();
}

int Iteracoes_Hash_Senha()
{
    return kIteracoes;
}

bool E_Hash_Senha(const QString& armazenado)
{
    return armazenado.startsWith(kPrefixoHash);
}

QString Gera_Hash_Senha(const QString& senha)
{
    QByteArray sal(kTamanhoSal, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kTamanhoSal) != 1)
        throw Erro(QStringLiteral("Falha ao gerar o sal da senha."));
    const QByteArray resumo = pbkdf2(senha.toUtf8(), sal, kIteracoes);
    return kPrefixoHash + QString::number(kIteracoes) + QLatin1Char('$') + QString::fromLatin1(sal.toBase64())
        + QLatin1Char('$') + QString::fromLatin1(resumo.toBase64());
}

bool Confere_Hash_Senha(const QString& senha, const QString& armazenado)
{
    if (!E_Hash_Senha(armazenado))
        return false;
    const QStringList partes = armazenado.mid(kPrefixoHash.size()).split(QLatin1Char('$'));
    if (partes.size() != 3)
        return false;
    bool ok = false;
    const int iteracoes = partes[0].toInt(&ok);
    const QByteArray sal = QByteArray::fromBase64(partes[1].toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes[2].toLatin1());
    if (!ok || iteracoes < 1 || sal.isEmpty() || esperado.size() != kTamanhoHash)
        return false;
    const QByteArray calculado = pbkdf2(senha.toUtf8(), sal, iteracoes);
    return CRYPTO_memcmp(calculado.constData(), esperado.constData(), size_t(kTamanhoHash)) == 0;
}

QString Indice_Senha(const QString& senha)
{
    const QByteArray chave = Chave_Derivada_Instalacao(kFinalidadeIndice);
    return prefixoChave(chave) + QString::fromLatin1(hmac(chave, senha.toUtf8()).toHex());
}

std::optional<int> Localiza_Usuario_Por_Senha(const QString& digitada)
{
    const QString senha = Normaliza_Senha(digitada);
    if (senha.isEmpty())
        return std::nullopt;
    const QString indice = Indice_Senha(senha);
    bool conferiu = false;

    // The tag narrows to one row (two only if the uniqueness rule was broken by hand); one slow check.
    for (const Candidato& c : candidatos(QStringLiteral("select CODIGO, SENHA from FUNCIONA where SENHA_INDICE = ? "
                                                        "order by CODIGO"),
             { indice })) {
        conferiu = true;
        if (Confere_Hash_Senha(senha, c.senha))
            return c.codigo;
    }

    // A value stored by an older version: accepted once, then replaced by the hash.
    try {
        for (const Candidato& c : candidatos(QStringLiteral("select CODIGO, SENHA from FUNCIONA where SENHA = ? and "
                                                            "SENHA_INDICE is null order by CODIGO"),
                 { formaArmazenadaAntiga(senha) })) {
            reGravar(c.codigo, senha);
            return c.codigo;
        }
    } catch (const ErroBanco&) {
        // A transformed text the database cannot hold in its character set: no stored value can match.
    }

    // Tags made under another installation key (the key file was replaced): checked one by one, slowly,
    // and re-tagged on success, so the users are not locked out.
    const QString prefixo = indice.left(indice.indexOf(QLatin1Char(':')) + 1);
    for (const Candidato& c : candidatos(QStringLiteral("select CODIGO, SENHA from FUNCIONA where SENHA_INDICE is not "
                                                        "null and SENHA_INDICE not starting with ? order by CODIGO"),
             { prefixo })) {
        conferiu = true;
        if (Confere_Hash_Senha(senha, c.senha)) {
            reGravar(c.codigo, senha);
            return c.codigo;
        }
    }

    // A wrong password costs as much as a right one: no quick way to try passwords one after another.
    if (!conferiu)
        pbkdf2(senha.toUtf8(), QByteArrayLiteral("PELLURIX-SEM-USUARIO"), kIteracoes);
    return std::nullopt;
}

bool Verifica_Senha_Unica(const QString& senha, int usuario)
{
    const QString normalizada = Normaliza_Senha(senha);
    if (normalizada.isEmpty())
        return true;
    bool repetida = false;
    for (const Candidato& c : candidatos(QStringLiteral("select CODIGO, SENHA from FUNCIONA where SENHA_INDICE = ? and "
                                                        "CODIGO <> ?"),
             { Indice_Senha(normalizada), usuario })) {
        if (Confere_Hash_Senha(normalizada, c.senha)) {
            repetida = true;
            break;
        }
    }
    if (!repetida) {
        try {
            repetida = !candidatos(QStringLiteral("select CODIGO, SENHA from FUNCIONA where SENHA = ? and SENHA_INDICE "
                                                  "is null and CODIGO <> ?"),
                { formaArmazenadaAntiga(normalizada), usuario })
                            .empty();
        } catch (const ErroBanco&) {
            // as in the logon: no stored value can hold that text
        }
    }
    if (!repetida) {
        const QString indice = Indice_Senha(normalizada);
        const QString prefixo = indice.left(indice.indexOf(QLatin1Char(':')) + 1);
        for (const Candidato& c :
            candidatos(QStringLiteral("select CODIGO, SENHA from FUNCIONA where SENHA_INDICE is not null and "
                                      "SENHA_INDICE not starting with ? and CODIGO <> ?"),
                { prefixo, usuario })) {
            if (Confere_Hash_Senha(normalizada, c.senha)) {
                repetida = true;
                break;
            }
        }
    }
    if (!repetida)
        return true;
    ExibeMsg(QStringLiteral("Senha inválida. Entre com outra senha."), QStringLiteral("SENHA"), MsgErro);
    throw AbortoSilencioso();
}

void Grava_Senha_Usuario(int usuario, const QString& senha, TDescTransacao& transacao)
{
    const QString normalizada = Normaliza_Senha(senha);
    if (normalizada.isEmpty()) {
        const Condicao doUsuario(QStringLiteral(" where CODIGO = ?"), { usuario });
        AlteraRegistro(QStringLiteral("FUNCIONA"), QStringLiteral("SENHA"), QVariant(), doUsuario, transacao);
        AlteraRegistro(QStringLiteral("FUNCIONA"), QStringLiteral("SENHA_INDICE"), QVariant(), doUsuario, transacao);
        return;
    }
    Verifica_Senha_Unica(normalizada, usuario);
    gravarHash(usuario, normalizada, transacao);
    AlteraRegistro(QStringLiteral("FUNCIONA"), QStringLiteral("SENHA_TROCAR"), QVariant(),
        Condicao(QStringLiteral(" where CODIGO = ?"), { usuario }), transacao);
}

void Grava_Senha_Provisoria(int usuario, const QString& senha, TDescTransacao& transacao)
{
    Grava_Senha_Usuario(usuario, senha, transacao);
    AlteraRegistro(QStringLiteral("FUNCIONA"), QStringLiteral("SENHA_TROCAR"), QStringLiteral("S"),
        Condicao(QStringLiteral(" where CODIGO = ?"), { usuario }), transacao);
}

bool Senha_Deve_Ser_Trocada(int usuario)
{
    return Consulta_Valor_SQL(QStringLiteral("select SENHA_TROCAR from FUNCIONA where CODIGO = ?"), { usuario })
               .toString()
        == QLatin1String("S");
}

} // namespace pellurix
