#include "shared/seguranca/Senhas.h"

#include "shared/core/Erros.h"
#include "shared/core/Win1252.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Cifra.h"

#include <QHash>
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
constexpr int kIteracoesPadrao = 600000;
int iteracoesAtuais = kIteracoesPadrao;
constexpr int kTamanhoSal = 16;
constexpr int kTamanhoHash = 32;
// The tag is a slow hash of the password whose salt, one for the installation, is derived from the
// installation's key: a guess costs what a logon costs, and without the key file no guess can be
// checked at all. Tags of the first version (a quick keyed hash under the first name) are still found
// and replaced at the user's next logon; the key's identifier in front of every tag comes from it.
const QByteArray kFinalidadeIndice = QByteArrayLiteral("PELLURIX-INDICE-SENHA-1");
const QByteArray kFinalidadeSalIndice = QByteArrayLiteral("PELLURIX-SAL-INDICE-SENHA-2");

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

const QString kSenhaInvalida = QStringLiteral("Senha inválida. Entre com outra senha.");

struct Candidato {
    int codigo = 0;
    QString senha;
    QString indice;
};

std::vector<Candidato> candidatos(const QString& sql, const QVariantList& valores)
{
    std::vector<Candidato> lista;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        lista.push_back({ q.value(0).toInt(), q.value(1).toString(), q.value(2).toString() });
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
    return iteracoesAtuais;
}

void definirIteracoesHashSenha(int iteracoes)
{
    iteracoesAtuais = iteracoes > 0 ? iteracoes : kIteracoesPadrao;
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
    const QByteArray resumo = pbkdf2(senha.toUtf8(), sal, iteracoesAtuais);
    return kPrefixoHash + QString::number(iteracoesAtuais) + QLatin1Char('$') + QString::fromLatin1(sal.toBase64())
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

namespace {
// "<key id>:" of this installation's key.
QString prefixoChaveInstalacao()
{
    return prefixoChave(Chave_Derivada_Instalacao(kFinalidadeIndice));
}

QString indiceComIteracoes(const QString& senha, int iteracoes)
{
    const QByteArray sal = Chave_Derivada_Instalacao(kFinalidadeSalIndice);
    return prefixoChaveInstalacao() + QString::number(iteracoes) + QLatin1Char(':')
        + QString::fromLatin1(pbkdf2(senha.toUtf8(), sal, iteracoes).toHex());
}

// The tag of the first version: "<key id>:<keyed hash>", quick to compute.
QString indicePrimeiraVersao(const QString& senha)
{
    const QByteArray chave = Chave_Derivada_Instalacao(kFinalidadeIndice);
    return prefixoChave(chave) + QString::fromLatin1(hmac(chave, senha.toUtf8()).toHex());
}

// The iteration count of a current-version tag ("<key id>:<count>:<hash>"); 0 for any other form.
int iteracoesDoIndice(const QString& indice, const QString& prefixo)
{
    if (!indice.startsWith(prefixo))
        return 0;
    const int fim = indice.indexOf(QLatin1Char(':'), prefixo.size());
    bool ok = false;
    const int iteracoes = fim < 0 ? 0 : QStringView(indice).mid(prefixo.size(), fim - prefixo.size()).toInt(&ok);
    return ok && iteracoes > 0 ? iteracoes : 0;
}

struct Busca {
    QString senha; // normalised
    std::optional<int> exceto; // the user who may hold it (a change of his own password)
    bool regravar = false; // an old form that matches is replaced (the logon)
};

// The one search for the user of a password, in the order that costs least: the tag of this version
// (one slow hash, then one check of the row it finds), the tag of the first version, the old stored
// form, tags of an earlier iteration count, and last the tags made under another installation key,
// checked row by row. A wrong password costs as much as a right one.
std::optional<int> usuarioDaSenha(const Busca& busca)
{
    const QString& senha = busca.senha;
    const QString exceto = busca.exceto ? QStringLiteral(" and CODIGO <> ?") : QString();
    const auto valores = [&](QVariantList v) {
        if (busca.exceto)
            v << *busca.exceto;
        return v;
    };
    bool conferiu = false;
    const auto confere = [&](const Candidato& c) {
        conferiu = true;
        return Confere_Hash_Senha(senha, c.senha);
    };
    const auto achou = [&](const Candidato& c, bool antigo) {
        if (antigo && busca.regravar)
            reGravar(c.codigo, senha);
        return c.codigo;
    };
    const QString selecao = QStringLiteral("select CODIGO, SENHA, SENHA_INDICE from FUNCIONA where ");
    const QString ordem = exceto + QStringLiteral(" order by CODIGO");

    // The tag narrows to one row (two only if the uniqueness rule was broken by hand); one slow check.
    for (const Candidato& c :
        candidatos(selecao + QStringLiteral("SENHA_INDICE = ?") + ordem, valores({ Indice_Senha(senha) }))) {
        if (confere(c))
            return achou(c, false);
    }
    for (const Candidato& c :
        candidatos(selecao + QStringLiteral("SENHA_INDICE = ?") + ordem, valores({ indicePrimeiraVersao(senha) }))) {
        if (confere(c))
            return achou(c, true);
    }
    // A value stored by an older version: accepted once, then replaced by the hash.
    try {
        for (const Candidato& c : candidatos(selecao + QStringLiteral("SENHA = ? and SENHA_INDICE is null") + ordem,
                 valores({ formaArmazenadaAntiga(senha) })))
            return achou(c, true);
    } catch (const ErroBanco&) {
        // A transformed text the database cannot hold in its character set: no stored value can match.
    }
    // Tags of this key made with another iteration count: one slow hash per count in use.
    const QString prefixo = prefixoChaveInstalacao();
    const QString atual = prefixo + QString::number(iteracoesAtuais) + QLatin1Char(':');
    QHash<int, QString> indicePorIteracoes;
    for (const Candidato& c : candidatos(selecao
                 + QStringLiteral("SENHA_INDICE starting with ? and SENHA_INDICE not "
                                  "starting with ?")
                 + ordem,
             valores({ prefixo, atual }))) {
        const int iteracoes = iteracoesDoIndice(c.indice, prefixo);
        if (iteracoes == 0)
            continue;
        if (!indicePorIteracoes.contains(iteracoes))
            indicePorIteracoes.insert(iteracoes, indiceComIteracoes(senha, iteracoes));
        if (c.indice == indicePorIteracoes.value(iteracoes) && confere(c))
            return achou(c, true);
    }
    // Tags made under another installation key (the key file was replaced): checked one by one, slowly,
    // and re-tagged on success, so the users are not locked out.
    for (const Candidato& c :
        candidatos(selecao + QStringLiteral("SENHA_INDICE is not null and SENHA_INDICE not starting with ?") + ordem,
            valores({ prefixo }))) {
        if (confere(c))
            return achou(c, true);
    }
    if (!conferiu)
        pbkdf2(senha.toUtf8(), QByteArrayLiteral("PELLURIX-SEM-USUARIO"), iteracoesAtuais);
    return std::nullopt;
}
} // namespace

QString Indice_Senha(const QString& senha)
{
    return indiceComIteracoes(senha, iteracoesAtuais);
}

std::optional<int> Localiza_Usuario_Por_Senha(const QString& digitada)
{
    const QString senha = Normaliza_Senha(digitada);
    if (senha.isEmpty())
        return std::nullopt;
    return usuarioDaSenha({ senha, std::nullopt, true });
}

bool Senha_De_Outro_Usuario(const QString& senha, int usuario)
{
    const QString normalizada = Normaliza_Senha(senha);
    return !normalizada.isEmpty() && usuarioDaSenha({ normalizada, usuario, false }).has_value();
}

bool Verifica_Senha_Unica(const QString& senha, int usuario)
{
    if (!Senha_De_Outro_Usuario(senha, usuario))
        return true;
    ExibeMsg(kSenhaInvalida, QStringLiteral("SENHA"), MsgErro);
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
    // Inside the caller's transaction nothing is asked: the refusal goes back as an error, told after
    // the rollback.
    if (Senha_De_Outro_Usuario(normalizada, usuario))
        throw Erro(kSenhaInvalida);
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

bool Senha_A_Trocar(int usuario, const QString& digitada)
{
    return Normaliza_Senha(digitada).trimmed() == QString::number(usuario) || Senha_Deve_Ser_Trocada(usuario);
}

QString Gera_Senha_Provisoria()
{
    static const QByteArray kAlfabeto = QByteArrayLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    constexpr int kTamanho = 8;
    // The alphabet's 32 letters divide 256: each random byte picks one without bias.
    unsigned char sorteio[kTamanho];
    if (RAND_bytes(sorteio, kTamanho) != 1)
        throw Erro(QStringLiteral("Falha ao gerar a senha provisória."));
    QString senha;
    for (const unsigned char byte : sorteio)
        senha += QLatin1Char(kAlfabeto.at(byte % kAlfabeto.size()));
    return senha;
}

} // namespace pellurix
