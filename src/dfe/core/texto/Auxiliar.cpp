/*
 * Thin entry points that hand key, CNPJ, CPF, state and month checks to the functions of the
 * enclosing namespace and return their answers unchanged. Only the zero padding, the 1-based
 * search and the length test before the check digit are worked out here.
 */
#include "dfe/core/texto/Auxiliar.h"

#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::dfxAuxiliar {

QString IntToStrZero(qint64 numero, int largura)
{
    const QString s = QString::number(numero).rightJustified(largura, QLatin1Char('0'));
    // Keeps the end of the text, so 1234567 at width 3 gives "567".
    return s.right(largura);
}

bool SomenteNumeros(const QString& texto)
{
    return Somente_Numeros(texto);
}

qsizetype PosDesde(const QString& procurado, const QString& texto, qsizetype inicio)
{
    if (procurado.isEmpty())
        return 0;
    // Positions count from 1 here and from 0 in Qt; a failed search gives -1, which becomes 0.
    // Looking for "b" in "abcb" from 3 gives 4.
    return texto.indexOf(procurado, std::max<qsizetype>(inicio, 1) - 1) + 1;
}

bool CalcularDigitoChave(const QString& texto, int& digito)
{
    const QString c = CaracteresChave(texto);
    // The dfe:: is needed: without it the name finds this very function, which would call itself
    // without end. A full 44-digit key returns false.
    return c.size() == 43 && dfe::CalcularDigitoChave(c, digito);
}

bool ValidarChaveAcesso(const QString& chave)
{
    return ValidarChave(chave);
}

bool ValidarAnoMes(const QString& anoMes)
{
    return ValidarAAMM(anoMes);
}

bool ValidarCodigoUF(int codigo)
{
    return dfe::ValidarCodigoUF(codigo);
}

bool ValidarCNPJ(const QString& cnpj)
{
    return dfe::ValidarCNPJ(cnpj);
}

bool ValidarCPF(const QString& cpf)
{
    return dfe::ValidarCPF(cpf);
}

QString ExtrairModeloChave(const QString& chave)
{
    return ExtrairModeloChaveAcesso(chave);
}

int ExtrairSerieChave(const QString& chave)
{
    return ExtrairSerieChaveAcesso(chave);
}

int ExtrairTipoEmissaoChave(const QString& chave)
{
    return ExtrairTipoEmissaoChaveAcesso(chave);
}

QString ExtrairDocumentoEmitenteChave(const QString& chave)
{
    return ExtrairCNPJCPFChaveAcesso(chave);
}

} // namespace pellurix::dfe::dfxAuxiliar
