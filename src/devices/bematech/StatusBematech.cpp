// The type-1 driver's judgement of the printer: power, return codes and the status bytes.
#include "devices/BibliotecaFabricante.h"
#include "devices/bematech/DriverBematech.h"
#include "devices/bematech/FuncoesBematech.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <cstddef>

namespace pellurix {

namespace {
const QString kTituloEcf = QStringLiteral("ECF - EMISSOR DE CUPOM FISCAL");
const QString kTituloStatus = QStringLiteral("STATUS EMISSOR DE CUPOM FISCAL");
const QString kTituloAnalise = QStringLiteral("ECF - ANÁLISE DO ERRO");
// ASCII control codes ACK and NAK, compared with the first of the three values that
// RetornoImpressora fills in.
constexpr int kAck = 6;
constexpr int kNak = 21;

// One row of a message table. In kErrosLigada `codigo` is a library return code and is compared
// whole; in the two bit tables it is a mask with a single bit set.
struct Texto {
    int codigo;
    const char* texto;
};

// Answers of the power check that stop a command (1, the printer on, and the others go on).
const Texto kErrosLigada[] = {
    { 0, "Erro de comunicação." },
    { -30, "Função não é compatível com YANCO." },
    { -28, "Não há Informações para serem Impressas !" },
    { -27, "Status da impressora diferente de 6,0,0 (ACK, ST1 e ST2)." },
    { -26, "Transação já Efetuada !" },
    { -25, "Totalizador não fiscal não programado." },
    { -24, "Forma de pagamento não programada." },
    { -23, "Não foi possível terminal a Operação !" },
    { -22, "Não foi possível terminal a Impressão !" },
    { -21, "A Transação não foi aprovada !" },
    { -20, "Transação cancelada pelo Operador !" },
    { -19, "Parâmetro diferentes !" },
    { -18, "TEF -> Não foi possível abrir arquivo INTPOS.001 !" },
    { -8, "Erro ao criar ou gravar o arquivo Retorno.txt ou Status.txt." },
    { -7, "Banco não cadastrado no arquivo BemaFI32.ini." },
    { -5, "Erro ao abrir a porta de comunicação." },
    { -4,
        "O arquivo de inicialização BemaFI32.ini não foi encontrado no diretório de sistema do Windows "
        "\\windows\\system32  E/OU \\windows\\SysWOW64 dependendo da versão do windows se 32 ou 64 Bits - "
        "MSG-201411101121" },
    { -3, "Alíquota não programada." },
    { -2, "Parâmetro inválido na função." },
    { -1, "Erro de execução da função. Verifique." },
};

// The bits of ST1, then of ST2, from the highest.
const Texto kBitsSt1[] = {
    { 128, "Fim de Papel" },
    { 64, "Pouco Papel" },
    { 32, "Erro no Relógio" },
    { 16, "Impressora em Erro" },
    { 8, "Primeiro Dado do Comando não foi ESC" },
    { 4, "Comando Inexistente" },
    { 2, "Cupom Fiscal Aberto" },
    { 1, "Número de Parâmetros Inválidos" },
};
const Texto kBitsSt2[] = {
    { 128, "Tipo de Parâmetro de Comando Inválido" },
    { 64, "Memória Fiscal Lotada" },
    { 32, "Erro na CMOS" },
    { 16, "Alíquota não Programada" },
    { 8, "Capacidade de Alíquota Programáveis Lotada" },
    { 4, "Cancelamento não permitido" },
    { 2, "CGC/IE do Proprietário não Programados" },
    { 1, "Comando enviado para impressora não executado" },
};

// Whole values of ST1 and ST2 that AnalisaStatus tells; `erro` chooses the error or the warning box.
struct Estado {
    // Compared for equality, not as a mask, unlike the bit tables above.
    int valor;
    const char* texto;
    bool erro;
};
// Has no row for 64, so low paper by itself raises no box in AnalisaStatus, in line with
// AnalisaRetorno, which also lets it pass.
const Estado kEstadosSt1[] = {
    { 1, "Parâmetro(s) inválido(s) !", true },
    { 2, "Cupom Fiscal Aberto", false },
    { 4, "Comando inexistente", true },
    { 8, "Primeiro dado de comando não foi ESC (1Bh)", true },
    { 16, "Impressora em erro.", true },
    { 32, "Erro no relógio", true },
    { 128, "Fim de papel (bobina)", false },
};
const Estado kEstadosSt2[] = {
    { 1, "Comando não executado !", false },
    { 2, "CNPJ / Insc. Est. do proprietário não foram programados.", false },
    { 4, "Cancelamento não permitido.", false },
    { 8, "Capacidade para alíquota foi esgotado.", true },
    { 16, "Alíquota não programada.", true },
    { 32, "Erro na Memória RAM CMOS não volátil.", true },
    { 64, "Memória fiscal lotada.", false },
    { 128, "Tipo de parâmetro inválido.", false },
};

// Each text ends in "|", and AnalisaRetorno compares the result with "Pouco Papel|", so the
// separator and the table's wording must change together. ST1 = 192 (128 + 64) gives "Fim de
// Papel|Pouco Papel|". The parameter type fixes the tables at eight rows.
QString bitsLigados(int valor, const Texto (&tabela)[8])
{
    QString lista;
    for (const Texto& t : tabela) {
        if (valor & t.codigo)
            lista += QString::fromUtf8(t.texto) + QLatin1Char('|');
    }
    return lista;
}

// The row count is a template parameter because the ST1 table has seven rows and the ST2 table
// eight. The result points into the static table, so nobody frees it; null means that no row has
// exactly this value.
template <std::size_t N> const Estado* estadoDe(int valor, const Estado (&tabela)[N])
{
    for (const Estado& e : tabela) {
        if (e.valor == valor)
            return &e;
    }
    return nullptr;
}

// The library's meaning of a return code; empty for 1 and for codes it does not name.
QString textoDoCodigo(int codigo)
{
    for (const Texto& t : kErrosLigada) {
        if (t.codigo == codigo)
            return QString::fromUtf8(t.texto);
    }
    return {};
}
} // namespace

bool DriverBematech::VerificaLigada(PainelStatus* painel, bool somenteEnergia)
{
    auto* verifica = m_biblioteca->funcao<bematech::SemArgumentos>(bematech::VerificaImpressoraLigada);
    if (!verifica)
        return false;
    const int resposta = verifica();
    // -6 is handled apart from kErrosLigada because it fails in both modes and is the one answer
    // that also writes to the panel.
    if (resposta == -6) {
        ExibeMsg(QStringLiteral("A IMPRESSORA FISCAL SE ENCONTRA DESLIGADA."), kTituloEcf, MsgErro);
        if (painel)
            painel->mostrar(QStringLiteral("IMPRESSORA FISCAL DESLIGADA"));
        return false;
    }
    // In this mode even 0, the communication error, passes. AnalisaStatus can afford that because
    // it tests the answer of its own status call afterwards.
    if (somenteEnergia)
        return true;
    // An empty text means 1 or a code that the table does not list, so an unlisted code lets the
    // command go on.
    const QString erro = textoDoCodigo(resposta);
    if (erro.isEmpty())
        return true;
    ExibeMsg(erro, kTituloEcf, MsgErro);
    return false;
}

// Judges in two stages: the return code first, and the status bytes only when the code is 1. A
// refused code is told without a reset, whereas NAK or bad status bytes also reset the printer.
bool DriverBematech::AnalisaRetorno(const QString& comando, int codigo, bool estrito)
{
    if (codigo != 1) {
        // A refused command is told too, with the library's meaning of its code: the caller only asks
        // whether to retry.
        const QString erro = textoDoCodigo(codigo);
        ExibeMsg(QStringLiteral("Função executada: [") + comando + QStringLiteral("]|")
                + (erro.isEmpty() ? QStringLiteral("Retorno da função: ") + QString::number(codigo) : erro),
            kTituloEcf, MsgErro);
        return false;
    }
    auto* retorno = m_biblioteca->funcao<bematech::Retorno>(bematech::RetornoImpressora);
    if (!retorno)
        return false;
    int ack = 0;
    int st1 = 0;
    int st2 = 0;
    retorno(&ack, &st1, &st2);
    // ST1 = 2 means only that a coupon is open, which is normal in the middle of a sale: 6,2,0
    // passes when `estrito` is false and is reported when it is true.
    if (ack == kAck && st2 == 0 && (st1 == 0 || (!estrito && st1 == 2)))
        return true;
    // Must come before the zero test below, or 21,0,0 would be taken for a good answer.
    if (ack == kNak) {
        ExibeMsg(
            QStringLiteral("A Impressora retornou NAK !|Erro de Protocolo de Comunicação !"), kTituloStatus, MsgErro);
        resetar();
        return false;
    }
    // Reached with an ACK value that is neither 6 nor 21, for instance 0,0,0: without any status
    // bit there is nothing to report.
    if (st1 == 0 && st2 == 0)
        return true;
    const QString lista = bitsLigados(st1, kBitsSt1) + bitsLigados(st2, kBitsSt2);
    // The low-paper notice is off: low paper alone is a good answer.
    if (lista == QLatin1String("Pouco Papel|"))
        return true;
    ExibeMsg(QStringLiteral("Função executada: [") + comando + QStringLiteral("]|") + lista, kTituloStatus, MsgErro);
    resetar();
    return false;
}

// Tells the problem but does not reset the printer; AvaliaRetorno does that between attempts.
bool DriverBematech::AnalisaStatus(bool aceitaCupomAberto)
{
    if (!VerificaLigada(nullptr, true))
        return false;
    auto* retorno = m_biblioteca->funcao<bematech::Retorno>(bematech::RetornoImpressora);
    if (!retorno)
        return false;
    int ack = 0;
    int st1 = 0;
    int st2 = 0;
    const int resposta = retorno(&ack, &st1, &st2);
    // Tested before the bytes because the three variables start at 0 and 0,0,0 counts as good
    // below: a failed call that filled nothing would otherwise pass.
    if (resposta == -8 || resposta == 0) {
        ExibeMsg(resposta == -8 ? QStringLiteral("Erro ao criar ou gravar no arquivo STATUS.TXT ou RETORNO.TXT")
                                : QStringLiteral("Erro de comunicação."),
            kTituloAnalise, MsgErro);
        return false;
    }
    if ((ack == 0 && st1 == 0 && st2 == 0)
        || (ack == kAck && st2 == 0 && (st1 == 0 || (aceitaCupomAberto && st1 == 2))))
        return true;
    QString tecnica;
    // Only the user with code 1 sees the raw bytes, added to the message as "Ack = 6 # St1 = 128 #
    // St2 = 0".
    if (sessao().iCodigoUsuario == 1)
        tecnica = QStringLiteral("|Mensagem técnica:|Ack = %1 # St1 = %2 # St2 = %3").arg(ack).arg(st1).arg(st2);
    // ST1 and ST2 are looked up independently, so one call can show two boxes. A row found in
    // either table makes the result false, even when it only raises the warning box.
    bool resultado = true;
    if (const Estado* e = estadoDe(st1, kEstadosSt1)) {
        ExibeMsg(QString::fromUtf8(e->texto) + tecnica, kTituloAnalise, e->erro ? MsgErro : MsgAviso);
        resultado = false;
    }
    if (const Estado* e = estadoDe(st2, kEstadosSt2)) {
        ExibeMsg(QString::fromUtf8(e->texto) + tecnica, kTituloAnalise, e->erro ? MsgErro : MsgAviso);
        resultado = false;
    }
    return resultado;
}

bool DriverBematech::AvaliaRetorno()
{
    // Passes true so that an open coupon counts as good; otherwise the question would come back
    // during every normal sale.
    while (!AnalisaStatus(true)) {
        const bool repetir = ExibeMsg(QStringLiteral("Deseja tentar imprimir novamente ?"),
                                 QStringLiteral("IMPRESSÃO CUPOM FISCAL"), MsgPergunta)
            == RespSim;
        // Runs before the answer is looked at, so the printer is reset whether the user goes on or
        // gives up.
        resetar();
        if (!repetir)
            return false;
    }
    return true;
}

bool DriverBematech::analisaEstado(const QString& comando, int codigo)
{
    // The contract's form of the check is the lenient one: an open coupon does not fail it.
    return AnalisaRetorno(comando, codigo, false);
}

void DriverBematech::resetar()
{
    // Does nothing when the library lacks the function, and drops the return code, so callers
    // cannot tell whether the reset worked.
    if (auto* reseta = m_biblioteca->funcao<bematech::SemArgumentos>(bematech::ResetaImpressora))
        reseta();
}

} // namespace pellurix
