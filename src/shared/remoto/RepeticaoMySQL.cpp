/*
 * Runs an attempt on the web base again and again until it succeeds or the user gives up, pausing
 * between tries. Callers get the pause from Tempo_Repeticao_MySQL and pass it to Repete_MySQL,
 * which waits through Espera_Remota and so through the installed clock, if there is one.
 */
#include "shared/remoto/RepeticaoMySQL.h"

#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QThread>

namespace pellurix::remoto {

namespace {
EsperaRemota& esperaInstalada()
{
    static EsperaRemota espera;
    return espera;
}
constexpr int kFalhasAntesDaPergunta = 4;
} // namespace

int Tempo_Repeticao_MySQL(TempoRepeticao tempo)
{
    const char* chave = nullptr;
    int padrao = 500;
    switch (tempo) {
    case TempoRepeticao::VendaEcf:
        chave = "TEF_TEMPO_TEF_MS_VENDA_ECF";
        break;
    case TempoRepeticao::PlanoCartao:
        chave = "TEF_TEMPO_TEF_MS_PLANO_PAGAMENTO_CARTAO";
        break;
    case TempoRepeticao::PlanoCheque:
        chave = "TEF_TEMPO_TEF_MS_PLANO_PAGAMENTO_CHEQUE";
        break;
    case TempoRepeticao::TotalDescontos:
        chave = "TEF_TEMPO_TEF_MS_TOTAL_DESCONTOS";
        break;
    case TempoRepeticao::AcrescimosVenda:
        chave = "TEF_TEMPO_TEF_MS_ACRESCIMOS_VENDA";
        padrao = 10;
        break;
    case TempoRepeticao::Padrao:
        // Returns before the INI is read, so chave is never null below.
        return 1000;
    }
    bool ok = false;
    const int valor = ArquivoIni(Caminho_Ini_Local())
                          .valor(QStringLiteral("Imp_Fiscal"), QString::fromLatin1(chave), QString())
                          .trimmed()
                          .toInt(&ok);
    // "250" gives 250; empty text, "abc", "0" and "-5" all fall back to the default.
    return ok && valor > 0 ? valor : padrao;
}

void definirEsperaRemota(EsperaRemota espera)
{
    esperaInstalada() = std::move(espera);
}

void Espera_Remota(int milissegundos)
{
    if (esperaInstalada())
        esperaInstalada()(milissegundos);
    else
        QThread::msleep(static_cast<unsigned long>(milissegundos));
}

bool Repete_MySQL(
    const std::function<bool(QString& erro)>& tentativa, int esperaMs, const QString& codigo, const QString& titulo)
{
    int falhas = 0;
    for (;;) {
        // A new text for each attempt, so the question shows the error of the latest failure only.
        QString erro;
        if (tentativa(erro))
            return true;
        // The pause follows the fourth failure too: with 500 ms, the question comes after about 2
        // seconds of waiting.
        Espera_Remota(esperaMs);
        if (++falhas < kFalhasAntesDaPergunta)
            continue;
        const int resposta = ExibeMsg(QStringLiteral("Deseja continuar a processar o MySql por mais 5 segundos ? (")
                + codigo + QStringLiteral("||") + erro,
            titulo, MsgPergunta);
        if (resposta != RespSim)
            return false;
        falhas = 0;
    }
}

} // namespace pellurix::remoto
