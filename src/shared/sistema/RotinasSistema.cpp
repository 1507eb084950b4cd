/*
 * Answers questions about the workstation by asking the platform layer and reducing its answers to
 * the codes and flags the callers use. The remaining routines work on their arguments alone: a
 * look-up in parallel lists, rounding, and digit and telephone formatting. Nothing is kept between
 * calls.
 */
#include "shared/sistema/RotinasSistema.h"

#include "platform/Internet.h"
#include "platform/LinhaComando.h"
#include "platform/Processos.h"
#include "platform/Sistema.h"
#include "shared/mensagens/ExibeMsg.h"

#include <string_view>

namespace pellurix {

QString Nome_Computador()
{
    return plataforma::nomeComputador();
}

QString Usuario_Windows()
{
    return plataforma::usuarioSistema();
}

QString Retorna_IP_Local()
{
    return plataforma::ipLocal();
}

int Estado_Conexao_Internet()
{
    const plataforma::EstadoInternet estado = plataforma::estadoInternet();
    // Without `conectado` the other flags are not looked at. With it the order of the tests
    // decides: local network and proxy together give 1.
    if (!estado.conectado)
        return 4;
    if (estado.modem)
        return 0;
    if (estado.redeLocal)
        return 1;
    if (estado.proxy)
        return 2;
    if (estado.modemOcupado)
        return 3;
    return 4;
}

bool Internet_Conectada(bool mostrarMensagem)
{
    if (Estado_Conexao_Internet() != 4)
        return true;
    if (mostrarMensagem)
        ExibeMsg(
            QStringLiteral("Conexao com a internet está inativa."), QStringLiteral("CONEXAO COM A INTERNET"), MsgErro);
    return false;
}

bool Processo_Em_Execucao(const QString& nomeArquivo)
{
    const auto processos = plataforma::processosEmExecucao();
    for (const plataforma::ProcessoEmExecucao& processo : processos) {
        if (plataforma::processoCorresponde(processo, nomeArquivo))
            return true;
    }
    return false;
}

bool Parametro_Linux()
{
    // `mid` accepts a list shorter than four, so no count check is needed.
    const QStringList parametros = plataforma::parametrosPrograma().mid(0, 4);
    for (const QString& parametro : parametros) {
        if (parametro.toUpper() == QLatin1String("LINUX"))
            return true;
    }
    return false;
}

bool E_Gerenciador_Contingencia()
{
    return plataforma::caminhoExecutavel().toUpper().contains(QStringLiteral("GERENCIADORCONTINGENCIA"));
}

QString Valor_Por_Nome(const QStringList& nomes, const QStringList& valores, const QString& nome)
{
    const QString procurado = nome.toUpper();
    for (int i = 0; i < nomes.size(); ++i) {
        // The search ends at the first equal name even when `valores` is too short to hold its
        // value; a later duplicate is not tried.
        if (nomes[i].toUpper() == procurado)
            return i < valores.size() ? valores[i] : QString();
    }
    return {};
}

Decimal Arredonda_Metade_Acima(int digitos, const Decimal& valor)
{
    // Here the sign is turned: -2 asks for two decimal places. Positive values go on below, where
    // 2 rounds to hundreds: 1250 / 100 = 12.5, which becomes 13 and then 1300.
    if (digitos <= 0)
        return valor.arredondado(-digitos, Arredondamento::MeioParaCima);
    Decimal potencia = 1;
    for (int i = 0; i < digitos; ++i)
        potencia *= 10;
    return valor.dividido(potencia, 0, Arredondamento::MeioParaCima) * potencia;
}

QString Apenas_Digitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto) {
        // The explicit range keeps only ASCII digits; digits of other scripts are dropped.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    }
    return digitos;
}

QString Formata_Telefone(const QString& texto)
{
    QString digitos = Apenas_Digitos(texto);
    // A text with no digit at all gives an empty result, not the text as typed.
    if (digitos.isEmpty())
        return {};
    const bool zero = digitos.startsWith(QLatin1Char('0'));
    if (zero)
        digitos = digitos.mid(1).trimmed();
    static const char* const mascaras[]
        = { "9999-9999", "9 9999-9999", "(99) 9999-9999", "(99) 9 9999-9999", "99(99)9999-9999", "99(99)9 9999-9999" };
    // Counted after the leading 0 is taken off, so "01122223333" has 10 digits, uses the third
    // mask and gives "0(11) 2222-3333".
    const int quantos = int(digitos.size());
    if (quantos < 8 || quantos > 13)
        return texto;
    QString resultado;
    int proximo = 0;
    // Each mask holds exactly as many 9s as the digit count that selects it, which keeps `proximo`
    // in range. A mask added or moved must keep this match.
    for (const char c : std::string_view(mascaras[quantos - 8]))
        resultado += c == '9' ? digitos.at(proximo++) : QLatin1Char(c);
    return zero ? QLatin1Char('0') + resultado : resultado;
}

} // namespace pellurix
