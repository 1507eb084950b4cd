#pragma once

#include "sped/ApuracaoIcms.h"
#include "sped/EscritorEfd.h"
#include "sped/Itens.h"

#include <QList>
#include <QString>
#include <functional>

// One generation of the EFD ICMS/IPI file of a branch and period, in the two steps the user runs one after the
// other: the opening (working tables, blocks 0, C, D, E001/E100), then, once the user has checked the ICMS
// assessment, the closing (E110 to 9999). The object holds what the steps share: the period, the accountant's
// e-mail, the ICMS totals, the ST sums per state and the open file.
namespace pellurix::sped {

struct ParametrosSped {
    QString dataInicial; // "dd/mm/yyyy", as typed
    QString dataFinal;
    int filial = 0;
    QString nfTesteCompra;
    QString nfTesteVenda;
    QString finalidade = QStringLiteral("0"); // COD_FIN
};

// The ICMS ST the branch retained as substitute on its own exits within its state (E200/E210, its obligation
// E250). ST a supplier retained on a purchase is no credit of the branch and has no place here.
struct IcmsStPorEstado {
    QString uf;
    Decimal retencao; // VL_RETENCAO_ST
    QString receita; // COD_REC of its obligation (SPED-COD_REC_E250)
};

// What the first step learnt of the file it started: its layout version (0 before it) and the taxpayer's state.
struct ArquivoEfdAberto {
    int versao = 0;
    QString uf;
};

class GeracaoSped {
public:
    GeracaoSped();
    GeracaoSped(const GeracaoSped&) = delete;
    GeracaoSped& operator=(const GeracaoSped&) = delete;

    // The first step. False when it ended early (the cause already shown, the file closed).
    bool iniciar(const ParametrosSped& parametros);
    // The second step, with the assessment as the user left it. False when it ended early.
    bool finalizar(const ApuracaoIcms& apuracao);

    // The first step's sums of the items' ICMS: the assessment's fields 02 and 06.
    const TotaisIcms& totais() const { return m_totais; }
    const QList<IcmsStPorEstado>& icmsStPorEstado() const { return m_icmsSt; }
    QString emailContabilista() const { return m_emailContabilista; }

    // Reports a writer's result: -1 shows the writer's error list, any other non-zero value an unknown answer;
    // both close the file. The code comes back unchanged.
    int Retorno_OK_Funcao_EFD(const QString& funcao, int codigo);

    // <program folder>\SPED\SPED.txt and the two error lists.
    static QString arquivoSped();
    static QString arquivoErros();
    static QString arquivoErrosPellu();

    // Copies the file to the remote-desktop client's drive when the session maps one, and says so. True when
    // a copy was made.
    static bool copiaParaClienteRemoto();

private:
    bool executaPasso(const std::function<void()>& passo);
    void encerraArquivo();

    EscritorEfd m_escritor;
    ParametrosSped m_parametros;
    TotaisIcms m_totais;
    QList<IcmsStPorEstado> m_icmsSt;
    QString m_emailContabilista;
    ArquivoEfdAberto m_arquivo; // the file the first step started
};

} // namespace pellurix::sped
