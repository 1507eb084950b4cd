/*
 * Maps an account number to its configuration keys and builds from them the connection used for
 * sending. Most values go through the configuration reader, but the password is taken as stored
 * and decoded here. The security mode depends on the TLS switch and the host name, so the host has
 * to be read before it is chosen.
 */
#include "email/ContaEmail.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/Senhas.h"

namespace pellurix::email {

const std::array<QString, 7>& Chaves_Conta_Email()
{
    // Built on the first call, and the reference stays valid afterwards.
    static const std::array<QString, 7> chaves = { kChaveEmailEmpresa, kChaveNomeExibicao, kChaveSmtpHost,
        kChaveSmtpUsuario, kChaveSmtpSenha, kChaveSmtpPorta, kChaveSmtpTls };
    return chaves;
}

QString Chave_Conta(const QString& chave, const QString& conta)
{
    // Account " 3 " turns "Geral-EmailSMTP_Porta" into "Geral-EmailSMTP_Porta_3".
    const QString n = conta.trimmed();
    return n.isEmpty() || n == QLatin1String("1") ? chave : chave + QLatin1Char('_') + n;
}

bool Tls_Ligado(const QString& valor)
{
    return valor == QLatin1String("1");
}

int Porta_Da_Conta(const QString& texto)
{
    bool ok = false;
    const int porta = texto.trimmed().toInt(&ok);
    // There is no range check: any whole number that fits an int passes through.
    return ok ? porta : 0;
}

SegurancaSmtp Seguranca_Do_Host(const QString& host)
{
    // The port plays no part in this choice.
    if (host.contains(QLatin1String("gmail")))
        return SegurancaSmtp::Implicita;
    if (host.contains(QLatin1String("outlook")) || host.contains(QLatin1String("live")))
        return SegurancaSmtp::Starttls;
    return SegurancaSmtp::Implicita;
}

QString Arquivo_CAs_Email()
{
    return Le_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsEmail).trimmed();
}

QString Conteudo_Armazenado(const QString& chave)
{
    // Upper-cases the key, so callers may pass the mixed-case constants.
    return MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"), chave.toUpper(),
        QStringLiteral("CONTEUDO"), Condicao(QStringLiteral(" AND FILIAL = ?"), { sessao().iCodigoFilial }));
}

ContaEnvio Le_Conta_Envio(const QString& conta)
{
    const QString txt = QStringLiteral("TXT");
    ContaEnvio c;
    c.conta = conta.trimmed().isEmpty() ? QStringLiteral("1") : conta.trimmed();
    const bool tls = Tls_Ligado(Le_Config(txt, Chave_Conta(kChaveSmtpTls, conta)));
    c.conexao.host = Le_Config(txt, Chave_Conta(kChaveSmtpHost, conta));
    c.conexao.usuario = Le_Config(txt, Chave_Conta(kChaveSmtpUsuario, conta));
    // The reader tells a missing key; the value is read as stored, so an older reversible form still works.
    Le_Config(txt, Chave_Conta(kChaveSmtpSenha, conta));
    // Decodes straight into the connection, which from here on holds the password in plain text.
    Senha_Decodificada(Conteudo_Armazenado(Chave_Conta(kChaveSmtpSenha, conta)), c.conexao.senha);
    c.conexao.porta = Porta_Da_Conta(Le_Config(txt, Chave_Conta(kChaveSmtpPorta, conta)));
    // With the switch off the host is not consulted.
    c.conexao.seguranca = tls ? Seguranca_Do_Host(c.conexao.host) : SegurancaSmtp::Nenhuma;
    c.conexao.arquivoCAs = Arquivo_CAs_Email();
    c.remetente = c.conexao.usuario;
    return c;
}

} // namespace pellurix::email
