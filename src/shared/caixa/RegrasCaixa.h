#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// The configuration every cash-register routine works under, read afresh at each call, except while a piece of
// work holds it fixed (RegrasCaixaFixadas).
namespace pellurix {

struct RegrasCaixa {
    bool caixaUnico = false; // Geral-CaixaUnico of branch 1 is "S": the whole firm books on branch 1
    QString dataCaixa; // Geral-Data_Caixa: "N" accepts any date; "S" dates by the open register
    bool porOperador = false; // GERAL-CAIXAPOROPERADOR: registers are opened per operator

    static RegrasCaixa ler();
    // The branch whose registers a routine reads or writes.
    int filialDoCaixa(int filial) const { return caixaUnico ? 1 : filial; }
    // The operator whose register a booking goes into: the one given; else, where registers run per operator, the
    // logged user's own (never another operator's drawer); else none.
    QString operadorDoCaixa(const QString& operador) const;
};

// The till's rules read once for a whole piece of work: while one lives, RegrasCaixa::ler() answers what it
// read. An order save checks the register, finds its day and shift and takes the day in its unit of work, each
// asking the rules; scoped to that save, so a change made on another workstation is seen by the next one.
class RegrasCaixaFixadas {
public:
    RegrasCaixaFixadas();
    ~RegrasCaixaFixadas();
    RegrasCaixaFixadas(const RegrasCaixaFixadas&) = delete;
    RegrasCaixaFixadas& operator=(const RegrasCaixaFixadas&) = delete;
    const RegrasCaixa& regras() const;

private:
    std::optional<RegrasCaixa> m_anterior; // the rules an enclosing piece of work fixed, given back at the end
};

// An operator code as stored in AB_CAIX and CAIXA: its number, or NULL when none is given.
QVariant valorOperador(const QString& operador);

} // namespace pellurix
