#pragma once

#include "shared/data/TemposTrava.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// A sale claimed by a till while it receives it with a fiscal coupon: RECEBIDO "P" and the till's database
// connection (CONEXAO_RECEBIMENTO) for as long as the claim lasts (the coupon printed, then the receipt recorded).
// Another till waits for a claim as the order lock's holder is waited for; a claim whose till went away (its
// connection gone from the server), or that names none, is taken over and finished there.
namespace pellurix::caixa {

// RECEBIDO while a till receives the sale.
inline const QString kRecebendo = QStringLiteral("P");

struct Reivindicacao {
    QString recebido; // RECEBIDO as read, trimmed
    qint64 conexao = 0; // the claiming till's connection; 0 when none is named
};
Reivindicacao Le_Reivindicacao(int chave);

// While another till claims the sale: looked at every step, and once the whole wait has passed its till is asked
// after. The claim as it stands at the end (not "P" when it ended meanwhile); `viva` tells whether its till lives.
Reivindicacao Aguarda_Reivindicacao(int chave, bool& viva);

// The waits of the claims (tests shorten them); the order lock's by default.
void definirTemposReivindicacao(TemposTrava tempos);

// This till receiving the sale, for as long as the object lives: a claim of the sale naming this connection is
// alive meanwhile, and one left by this program after it (the receipt given up after the coupon) is not.
class ReivindicacaoEmCurso {
public:
    explicit ReivindicacaoEmCurso(int chave);
    ~ReivindicacaoEmCurso();
    ReivindicacaoEmCurso(const ReivindicacaoEmCurso&) = delete;
    ReivindicacaoEmCurso& operator=(const ReivindicacaoEmCurso&) = delete;
    // The connection the claim names.
    qint64 conexao() const { return m_conexao; }

private:
    int m_chave;
    qint64 m_conexao = 0;
};

// The coupon document that a claim's till made for the sale before it went away: its key, its printer's serial and
// the coupon number that printer stood at when it was made (the coupon printed for it is the next one).
struct CupomDaReivindicacao {
    int chave = 0;
    int numero = 0;
    QString serie;
};
std::optional<CupomDaReivindicacao> Cupom_Da_Reivindicacao(int chavePedido, qint64 conexao);

// The sale was received with a coupon before (its coupon document is linked): another coupon takes no stock.
bool Recebido_Antes(int chavePedido);

} // namespace pellurix::caixa
